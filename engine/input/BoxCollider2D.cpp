#include "engine/input/BoxCollider2D.h"

#include <algorithm>
#include <array>

#include "engine/scene/Node.h"

namespace engine {
namespace {
// The box's corners in the world: lower left, lower right, upper left, upper right.
std::array<Vec3, 4> WorldCorners(const Node& node, Vec3 center, Vec3 size) {
    const float left = center.x - size.x / 2, right = center.x + size.x / 2;
    const float bottom = center.y - size.y / 2, top = center.y + size.y / 2;
    return {node.TransformPoint({left, bottom, center.z}), node.TransformPoint({right, bottom, center.z}),
            node.TransformPoint({left, top, center.z}), node.TransformPoint({right, top, center.z})};
}
}  // namespace

Rect BoxCollider2D::WorldRect() const {
    return Rect::Around(WorldCorners(GetNode(), center, size));
}

// Seen along z, the transformed box is a parallelogram (a rectangle unless the node is rotated about x or
// y): the point is inside when its coordinates along the two edges both lie in [0, 1]. A box seen edge on
// holds nothing.
bool BoxCollider2D::ContainsWorldPoint(Vec3 world) const {
    const auto corners = WorldCorners(GetNode(), center, size);
    const float ux = corners[1].x - corners[0].x, uy = corners[1].y - corners[0].y;
    const float vx = corners[2].x - corners[0].x, vy = corners[2].y - corners[0].y;
    const float det = ux * vy - uy * vx;
    if (det == 0) return false;
    const float px = world.x - corners[0].x, py = world.y - corners[0].y;
    const float a = (px * vy - py * vx) / det;
    const float b = (ux * py - uy * px) / det;
    constexpr float kEdge = 1e-5f;  // points on the edge count as inside
    return a >= -kEdge && a <= 1 + kEdge && b >= -kEdge && b <= 1 + kEdge;
}

}  // namespace engine
