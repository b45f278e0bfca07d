#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

constexpr float kVelocityBlend = 20;   // per second: how fast the drag speed follows the pointer
constexpr float kRestSpeed = 10;       // parent units per second below which coasting ends
constexpr float kRestDistance = 0.5f;  // the spring lands exactly once this close
constexpr float kRubberBand = 0.5f;    // content past its ends follows the pointer at this share
constexpr float kInBounds = 1e-3f;     // float noise left by moving back and forth is not "outside"

// Grows `extent` by the live widgets strictly below `node`, in the local units of `space`.
void GrowByWidgets(const Node& node, const Node& space, std::optional<ScrollView::Extent>& extent) {
    // Skipping an inactive child also skips its subtree, because the recursion comes after that
    // check. The node's own widgets do not count, only those of its descendants.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.GetChild(i);
        if (!child.ActiveInHierarchy()) continue;
        for (std::size_t c = 0; c < child.ComponentCount(); ++c) {
            const auto* widget = dynamic_cast<const Widget*>(&child.ComponentAt(c));
            if (!widget || !widget->IsActiveAndEnabled()) continue;
            const Rect r = widget->LocalRect();
            // All four corners are needed because a rotated child can have its highest or lowest
            // point at any of them.
            for (const Vec3 corner : {Vec3{r.x, r.y, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
                                      Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y, 0}}) {
                const float y = space.InverseTransformPoint(child.TransformPoint(corner)).y;
                // The first corner seeds the extent. Starting from zeros instead would stretch it
                // to the node's origin, and having no widgets could no longer be told from having
                // an empty extent.
                if (!extent) extent = ScrollView::Extent{y, y};
                extent->bottom = std::min(extent->bottom, y);
                extent->top = std::max(extent->top, y);
            }
        }
        GrowByWidgets(child, space, extent);
    }
}

// The top of the clip region in the panel node's local units.
float RegionTop(const Panel& panel) {
    // The region's y is its centre, so half the height is added: y 0, offset -50 and height 400
    // give a top at 150.
    return panel.baseClipRegion.y + panel.clipOffset.y + panel.baseClipRegion.height / 2;
}

ScreenPoint PointerScreenPosition() {
    return Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
}

}  // namespace

ScrollView::ScrollView(const ScrollView& other)
    : Component(other),
      dragThreshold(other.dragThreshold),
      momentumDamping(other.momentumDamping),
      springStrength(other.springStrength),
      restrictWithinPanel(other.restrictWithinPanel),
      wheelStep(other.wheelStep) {}

void ScrollView::MoveRelative(Vec3 relative) {
    Node& node = GetNode();
    node.SetLocalPosition(node.LocalPosition() + relative);
    if (Panel* panel = GetComponent<Panel>())
        panel->clipOffset = panel->clipOffset - Vec3::Divide(relative, node.LocalScale());
}

void ScrollView::ResetPosition() {
    // Content that is not live yet (a page asking while it is being shown) measures nothing: its first
    // frame puts it in place.
    resetPending_ = !PutContentAtTop();
}

bool ScrollView::PutContentAtTop() {
    Stop();
    Measure();
    if (!content_) return false;
    const Panel* panel = GetComponent<Panel>();
    if (panel && panel->clipping == Panel::Clipping::Clip)
        MoveRelative({0, (RegionTop(*panel) - content_->top) * GetNode().LocalScale().y, 0});
    return true;
}

void ScrollView::UpdatePosition() {
    Measure();
    // A held drag is left alone because Release checks the bounds itself, against the extent just
    // measured. Content that is still within bounds keeps any coasting it has.
    if (tracking_ || !OutOfBounds()) return;
    coasting_ = false;
    velocity_ = 0;
    springing_ = true;
}

void ScrollView::Update() {
    if (std::exchange(resetPending_, false)) PutContentAtTop();
    Node* pressed = EventRouter::PressedNode();
    const bool ours = pressed && OwnsPress(*pressed);
    const double dt = GetScene().GetClock().UnscaledDeltaTime();
    if (tracking_) {
        Drag(dt);  // the pointer's last position counts, also in the frame it is released in
        if (ours && pressed == pressedNode_.Get()) return;
        Release();
    }
    if (ours) {
        Press(*pressed);
        return;
    }
    if (const float notches = Input::WheelDelta(); notches != 0 && UnderPointer()) Wheel(notches);
    if (IsMoving()) Coast(dt);
}

// Ends a drag without going through Release, so onDragFinished is not raised and the content stays
// where it is.
void ScrollView::OnDisable() {
    Stop();
    pressedNode_.Reset();
}

bool ScrollView::OwnsPress(const Node& pressed) const {
    // The nearest ScrollView on the way up decides, which leaves a press inside a nested view to
    // that inner view.
    for (const Node* node = &pressed; node; node = node->Parent())
        if (const auto* view = node->GetComponent<ScrollView>()) return view == this;
    return false;
}

bool ScrollView::UnderPointer() const {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const BoxCollider2D* hit =
        Physics2D::OverlapPoint(GetScene(), camera->ScreenToWorld(Input::MousePosition()));
    return hit && OwnsPress(hit->GetNode());
}

// Away from the player (positive) shows what is above: the content moves down. Coasting covers
// velocity / momentumDamping, so each notch adds the speed that carries the content one step.
void ScrollView::Wheel(float notches) {
    if (!coasting_) {
        Stop();
        Measure();
    }
    springing_ = false;
    coasting_ = true;
    velocity_ += -notches * wheelStep * momentumDamping;
}

std::optional<float> ScrollView::PointerY() const {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const Vec3 world = camera->ScreenToWorld(PointerScreenPosition());
    // The parent's space stays still while this node is dragged. In the node's own space the
    // pointer's reading would change with each move of the content.
    const Node* parent = GetNode().Parent();
    return parent ? parent->InverseTransformPoint(world).y : world.y;
}

void ScrollView::Measure() {
    content_.reset();
    GrowByWidgets(GetNode(), GetNode(), content_);
}

float ScrollView::ConstraintOffset() const {
    const Panel* panel = GetComponent<Panel>();
    // With nothing measured or no clipping there are no bounds to break, so the content counts as
    // inside.
    if (!content_ || !panel || panel->clipping == Panel::Clipping::None) return 0;
    const float height = panel->baseClipRegion.height;
    const float regionTop = RegionTop(*panel);
    const float regionBottom = regionTop - height;
    const float scale = GetNode().LocalScale().y;
    // Moving the node up by d moves the region down through the content by d / scale.
    if (content_->top - content_->bottom <= height || regionTop > content_->top)
        return (regionTop - content_->top) * scale;
    // With the region's bottom at -300, the content's at -250 and scale 1, the result is -50: the
    // node moves down and the region rises to the content's end.
    if (regionBottom < content_->bottom) return (regionBottom - content_->bottom) * scale;
    return 0;
}

bool ScrollView::OutOfBounds() const {
    return restrictWithinPanel && std::abs(ConstraintOffset()) > kInBounds;
}

void ScrollView::Press(Node& pressed) {
    const auto y = PointerY();
    if (!y) return;
    if (!GetComponent<Panel>())
        Log::Warning("ScrollView: node \"{}\" has no Panel; its content moves unclipped", GetNode().Name());
    // Has to come before tracking_ is set, since Stop clears that flag as well.
    Stop();
    Measure();
    pressedNode_ = &pressed;
    tracking_ = true;
    pressY_ = lastY_ = *y;
}

void ScrollView::Drag(double dt) {
    const auto y = PointerY();
    if (!y) return;
    if (!dragging_) {
        // lastY_ stays at the press point until the threshold is passed. With a threshold of 12, a
        // pointer at 5 and then at 14 moves nothing at first and then the full 14.
        if (std::abs(*y - pressY_) < dragThreshold) return;
        dragging_ = true;  // the content catches up with the whole way the pointer went
    }
    float dy = *y - lastY_;
    lastY_ = *y;
    if (OutOfBounds()) dy *= kRubberBand;
    MoveRelative({0, dy, 0});
    if (dt > 0) {
        // The exponential makes the smoothing independent of frame rate; a 0.05 s frame takes in
        // about 63% of the new speed. A pointer held still feeds in zeros, so pausing before
        // letting go removes the momentum.
        const float blend = 1 - std::exp(-kVelocityBlend * static_cast<float>(dt));
        velocity_ += (dy / static_cast<float>(dt) - velocity_) * blend;
    }
}

void ScrollView::Release() {
    const bool dragged = dragging_;
    tracking_ = false;
    dragging_ = false;
    pressedNode_.Reset();
    if (!dragged) return;
    springing_ = OutOfBounds();
    coasting_ = !springing_;
    // Raised last, when the flags already describe the motion that follows, so a subscriber may
    // stop or reposition the view.
    onDragFinished();
}

void ScrollView::Coast(double dt) {
    const float seconds = static_cast<float>(dt);
    if (coasting_) {
        MoveRelative({0, velocity_ * seconds, 0});
        // With damping 4, a speed of 1000 falls to the rest speed of 10 in about 1.15 s, whatever
        // the frame rate.
        velocity_ *= std::exp(-momentumDamping * seconds);
        if (std::abs(velocity_) < kRestSpeed) coasting_ = false;
        if (OutOfBounds()) {
            coasting_ = false;  // past an end: the spring takes over from the momentum
            springing_ = true;
        }
        return;
    }
    // Read afresh each frame, so each step covers a share of what is left: with strength 13, a
    // 0.05 s frame covers about 48%. Such steps shrink without ever arriving, which is why the
    // last bit is made in one move.
    const float offset = ConstraintOffset();
    if (std::abs(offset) < kRestDistance) {
        MoveRelative({0, offset, 0});
        springing_ = false;
        return;
    }
    MoveRelative({0, offset * (1 - std::exp(-springStrength * seconds)), 0});
}

void ScrollView::Stop() {
    tracking_ = dragging_ = coasting_ = springing_ = false;
    velocity_ = 0;
}

}  // namespace engine
