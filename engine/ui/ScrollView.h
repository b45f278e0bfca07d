#pragma once
// ScrollView: drags the content of a clipping panel up and down, with momentum and a spring at the ends.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

// Sits on the node with the Panel. A press on any collider below it (not inside a nested scroll view)
// followed by pointer movement while held drags the node's local y; the panel's clipOffset moves the
// other way (divided by the node's own scale), so the clip region stays put on screen while the
// content moves. After the release the content coasts and slows down; content pulled past its ends
// follows the pointer at half speed and springs back when let go. The content is the bounding box of
// the live widgets below the panel's node, measured when a press begins and by UpdatePosition() and
// ResetPosition(); it is kept within the clip region: its top at the region's top when it is shorter
// than the region, otherwise covering the region. Motion runs on unscaled frame time, so a paused game
// still scrolls. The mouse wheel over the view (its collider nearest under the pointer is one of the
// view's own) sets the content coasting by wheelStep per notch, as a flick would. A copy starts at rest
// and without onDragFinished subscribers.
class ScrollView : public Component {
public:
    float dragThreshold = 12;   // parent units the pointer moves before the content follows
    float momentumDamping = 4;  // per second: coasting speed falls to 1/e in 1/momentumDamping s
    float springStrength = 13;  // per second: the share of the way left that the spring covers
    bool restrictWithinPanel = true;
    float wheelStep = 100;  // parent units one wheel notch scrolls

    // The pointer that dragged the content was released (a press that never moved it raises nothing).
    Event<> onDragFinished;

    ScrollView() = default;
    ScrollView(const ScrollView& other);
    ~ScrollView() override = default;

    // True while the content follows a held pointer, and through the events of the frame it is
    // released in, so that a click at the end of a drag can be told from a tap.
    bool IsDragging() const { return dragging_; }
    // Coasting or springing back after a drag.
    bool IsMoving() const { return coasting_ || springing_; }

    // Moves the node's local position by `relative` (parent units) and the clip offset the other way.
    void MoveRelative(Vec3 relative);
    // Measures the content again and puts its top at the top of the clip region, stopping any motion.
    void ResetPosition();
    // Measures the content again (call after changing it); unless a drag is held, content now outside
    // the bounds springs back.
    void UpdatePosition();

    // The content's extent along y, in the panel node's local units.
    struct Extent {
        float bottom = 0, top = 0;
    };

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool OwnsPress(const Node& pressed) const;
    bool UnderPointer() const;
    void Wheel(float notches);
    std::optional<float> PointerY() const;  // the primary pointer, in the node's parent's units
    void Measure();
    // Measures the content and puts its top at the region's top; false when there is no live content.
    bool PutContentAtTop();
    // How far the node must move along y (parent units) to bring the content within the bounds.
    float ConstraintOffset() const;
    bool OutOfBounds() const;
    void Press(Node& pressed);
    void Drag(double dt);
    void Release();
    void Coast(double dt);
    void Stop();

    std::optional<Extent> content_;
    Ref<Node> pressedNode_;
    bool tracking_ = false;      // a press on the content is held
    bool resetPending_ = false;  // asked to reset before its content was live
    bool dragging_ = false;      // ... and has moved it
    bool coasting_ = false;
    bool springing_ = false;
    float pressY_ = 0;
    float lastY_ = 0;
    float velocity_ = 0;  // parent units per second
};

}  // namespace engine
