#pragma once
// Camera: an orthographic view of the scene; converts between screen pixels and world units.

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// The camera looks down +z at its node's position. World units are the UI's design units: the screen's
// height shows 2 × orthographicSize units (the UI root keeps it at half its active height), and the
// visible width follows the screen's aspect. Screen pixels: origin top left, y down; world: y up. Only the
// node's position places the view: its rotation and scale are ignored. A point from the screen lies at
// the camera's z.
class Camera : public Component {
public:
    float orthographicSize = 640;

    // The first live camera; nullptr when there is none.
    static Camera* Main();

    float PixelsPerUnit() const;
    Vec3 ScreenToWorld(ScreenPoint point) const;
    ScreenPoint WorldToScreen(Vec3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
