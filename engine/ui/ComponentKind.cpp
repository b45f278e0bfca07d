#include "engine/ui/ComponentKind.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

struct Kind {
    const std::type_info* type = nullptr;
    bool widget = false;
    bool panel = false;
};

// By the component's own class, learnt from one cast when it is met: a small table indexed by the class's
// address, where a class that shares a slot with another simply learns again. Main thread only, as the
// scene is.
const Kind& KindOf(const Component& component) {
    static std::array<Kind, 128> kinds;
    const std::type_info* type = &typeid(component);
    Kind& kind = kinds[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kinds.size()];
    if (kind.type != type)
        kind = {type, dynamic_cast<const Widget*>(&component) != nullptr,
                dynamic_cast<const Panel*>(&component) != nullptr};
    return kind;
}

}  // namespace

// Component is a non-virtual base of both, so once the kind is known a static_cast lands where dynamic_cast
// would.
Widget* AsWidget(Component& component) {
    return KindOf(component).widget ? static_cast<Widget*>(&component) : nullptr;
}

Widget* FirstWidget(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        if (Widget* widget = AsWidget(node.ComponentAt(i))) return widget;
    return nullptr;
}

Panel* FirstPanel(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (KindOf(component).panel) return static_cast<Panel*>(&component);
    }
    return nullptr;
}

}  // namespace engine
