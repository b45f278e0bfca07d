#include "engine/ui/ComponentKind.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

struct Kind {
    bool widget;
    bool panel;
};

// By the component's own class, learnt from one cast the first time it is met. Main thread only, as the
// scene is.
const Kind& KindOf(const Component& component) {
    static std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* type = &typeid(component);
    const auto found = kinds.find(type);
    if (found != kinds.end()) return found->second;
    return kinds
        .emplace(type, Kind{dynamic_cast<const Widget*>(&component) != nullptr,
                            dynamic_cast<const Panel*>(&component) != nullptr})
        .first->second;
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
