#pragma once
// MyButton: a command button that issues a page command when the pointer goes down on it.

#include <string>

#include "engine/input/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/PageTypes.h"

// Needs a BoxCollider2D on its own node. Fires once on each frame in which the primary pointer button
// goes down over that collider while it is the nearest one there (not while held, not on release): with
// rootCmd the root page runs the command, otherwise the nearest page among the node and its ancestors
// does. It has no public operations.
class MyButton : public engine::Component {
public:
    bool rootCmd = true;
    std::string cmd;  // a page address, "page/method/argument"
    CmdType type = CmdType::SwitchTo;
    engine::Ref<engine::Camera> cam;  // for the hit test; chosen at creation

protected:
    // Chooses the camera: the first ancestor, from the parent up, with a live camera on it or below it;
    // else the main camera.
    void Awake() override;
    void Update() override;

private:
    bool IsUnderPointer() const;
    void Fire();
};
