#pragma once
// BoxCollider2D: a rectangular touch area on a node, in the node's local units.

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    Vec3 center;             // local
    Vec3 size{100, 100, 0};  // local

    // The area in world units (the bounding box of the transformed corners).
    Rect WorldRect() const;
    // Whether the box, as it appears along the camera's axis, holds the point (its z is ignored). Exact
    // for rotated nodes, so a turned button is hit only on the button.
    bool ContainsWorldPoint(Vec3 world) const;
};

}  // namespace engine
