/*
 * Works out a panel's clip region and opacity by walking up the node tree on every call, with
 * nothing cached, so changes to an ancestor show at once. On each node only the first panel and
 * first widget count.
 */
#include "engine/ui/Panel.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// Wide enough for any screen, small enough that its edges still add up in floats.
constexpr Rect kUnbounded{-1e30f, -1e30f, 2e30f, 2e30f};

// Rectangles that do not overlap give a size of zero, never a negative one: spans 0 to 10 and 20
// to 30 give left 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y, b.y), top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom)};
}

}  // namespace

Rect Panel::WorldClipRect() const {
    if (clipping == Clipping::None) return kUnbounded;
    // Turns the centre into a lower left corner: centre 0, offset 30 and width 100 start at -20.
    const Rect& region = baseClipRegion;
    return Widget::WorldBounds(
        GetNode(), {region.x + clipOffset.x - region.width / 2, region.y + clipOffset.y - region.height / 2,
                    region.width, region.height});
}

Rect Panel::FinalClipRect() const {
    Rect clip = WorldClipRect();
    for (const Node* node = GetNode().Parent(); node; node = node->Parent())
        if (const Panel* above = FirstPanel(*node); above && above->clipping == Clipping::Clip)
            clip = Intersect(clip, above->WorldClipRect());
    return clip;
}

float Panel::FinalAlpha() const {
    // Starts at the parent, so a widget on the panel's own node does not count.
    return alpha * TreeAlpha(GetNode().Parent());
}

Panel* Panel::Find(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (Panel* panel = FirstPanel(*n)) return panel;
    return nullptr;
}

float Panel::TreeAlpha(const Node* node) {
    float product = 1;
    for (; node; node = node->Parent()) {
        if (const Widget* widget = FirstWidget(*node)) product *= widget->Alpha();
        if (const Panel* panel = FirstPanel(*node)) product *= panel->alpha;
    }
    return product;
}

}  // namespace engine
