#pragma once
// EventRouter: turns the frame's pointer events into the UI events of the nodes under the pointer.

#include "engine/input/Input.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

// Run once a frame, after the frame's input was fed and before the scene's updates. The node hit by a
// pointer is the nearest one with a live collider (Physics2D order) at the pointer's world position
// through the main camera. Each pointer (the mouse, each finger) has its own pressed and hovered node.
class EventRouter {
public:
    static void Process(Scene& scene);

    // The world position of the last pointer event processed.
    static Vec3 LastWorldPosition();
    // The node the pointer went down on and is still held, if any (the primary pointer).
    static Node* PressedNode();

    // Tests only.
    static void Reset();
};

}  // namespace engine
