/*
 * Works out a widget's geometry and inherited alpha from its pivot, its size and its node. The
 * pivot fraction places the local rectangle around the node's origin, and the node's transform
 * turns that rectangle into world bounds. Anchoring runs the other way, from wanted world edges
 * back to a local size and a node position.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Panel.h"

namespace engine {
namespace {
// Where the pivot sits in the widget, as a fraction of its size from the lower left corner.
struct PivotPoint {
    float x, y;
};

PivotPoint PivotOf(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft: return {0, 1};
        case Pivot::Top: return {0.5f, 1};
        case Pivot::TopRight: return {1, 1};
        case Pivot::Left: return {0, 0.5f};
        case Pivot::Center: return {0.5f, 0.5f};
        case Pivot::Right: return {1, 0.5f};
        case Pivot::BottomLeft: return {0, 0};
        case Pivot::Bottom: return {0.5f, 0};
        case Pivot::BottomRight: return {1, 0};
    }
    return {0.5f, 0.5f};
}
}  // namespace

float Widget::InheritedAlpha() const {
    const Node& node = GetNode();
    // A panel on the widget's own node answers alone; the walk from the parent is used only
    // without one.
    if (const Panel* own = node.GetComponent<Panel>()) return own->FinalAlpha();
    return Panel::TreeAlpha(node.Parent());
}

Rect Widget::LocalRect() const {
    const PivotPoint p = PivotOf(pivot);
    return {-p.x * width, -p.y * height, width, height};
}

Rect Widget::WorldBounds(const Node& node, const Rect& local) {
    // All four corners are transformed because under rotation any of them can be the outermost.
    const Vec3 corners[] = {node.TransformPoint({local.x, local.y, 0}),
                            node.TransformPoint({local.x + local.width, local.y, 0}),
                            node.TransformPoint({local.x, local.y + local.height, 0}),
                            node.TransformPoint({local.x + local.width, local.y + local.height, 0})};
    return Rect::Around(corners);
}

void Widget::AnchorTo(const Widget& target, EdgeOffsets offsets) {
    const Rect edges = target.WorldRect();
    const float left = edges.x + offsets.left;
    const float right = edges.x + edges.width + offsets.right;
    const float bottom = edges.y + offsets.bottom;
    const float top = edges.y + edges.height + offsets.top;
    const Vec3 scale = GetNode().LossyScale();
    // A zero scale cannot be divided by, so the widget keeps its old size and position.
    if (scale.x == 0 || scale.y == 0) return;
    width = std::max(0.0f, (right - left) / scale.x);
    height = std::max(0.0f, (top - bottom) / scale.y);
    const PivotPoint p = PivotOf(pivot);
    const Vec3 position = GetNode().WorldPosition();
    // The node goes where the pivot falls between the edges: for Pivot::Top with left 0, right
    // 200, bottom 0 and top 50 that is (100, 50). Its z stays as it was.
    GetNode().SetWorldPosition({left + p.x * (right - left), bottom + p.y * (top - bottom), position.z});
}

void Widget::Fill(DrawList&, RenderDevice*) {}

}  // namespace engine
