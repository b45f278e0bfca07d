/*
 * Turns the pointer events of a node's UIEventListener into a shown state and a click event. Awake
 * subscribes the handlers; those for press, drag and hover check that the button is usable and end
 * in SetState, which starts a colour tween on the target widget's node. While the button is not
 * live, SetState only records the state and marks it pending, and OnEnable then settles what to
 * show.
 */
#include "engine/ui/Button.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenColor.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/Widget.h"

namespace engine {

// The listener and tokens stay behind because they belong to the original's subscriptions; the
// copy makes its own in Awake. The remembered Normal colour must come along, since a widget copied
// in mid-tint no longer shows it.
Button::Button(const Button& other)
    : Component(other),
      tweenTarget(other.tweenTarget),
      hover(other.hover),
      pressed(other.pressed),
      disabledColor(other.disabledColor),
      duration(other.duration),
      defaultColor_(other.defaultColor_),
      hasDefaultColor_(other.hasDefaultColor_),
      state_(other.state_),
      pending_(other.pending_) {}

bool Button::isEnabled() const {
    const BoxCollider2D* collider = Collider();
    return Enabled() && collider && collider->Enabled();
}

// Leaves the component's own enabled flag alone, so isEnabled() stays false after
// SetIsEnabled(true) if the component is switched off.
void Button::SetIsEnabled(bool enabled) {
    BoxCollider2D* collider = Collider();
    if (!collider) {
        Log::Warning("Button: node \"{}\" has no BoxCollider2D to switch", GetNode().Name());
        return;
    }
    collider->SetEnabled(enabled);
    SetState(enabled ? State::Normal : State::Disabled, false);
}

void Button::SetState(State state, bool immediate) {
    state_ = state;
    if (!IsActiveAndEnabled()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    Widget* widget = TargetWidget();
    if (!widget) return;
    // Must come before the first tween, or a tint would be taken for the Normal colour.
    if (!hasDefaultColor_) RememberDefaultColor(widget->color);
    TweenColor& tween = TweenColor::Begin(widget->GetNode(), immediate ? 0.f : duration, ColorOf(state));
    if (immediate) {
        // Sampling at 1 applies the final colour now instead of at the tween's next update, and
        // switching the tween off leaves that update nothing to do.
        tween.Sample(1);
        tween.SetEnabled(false);
    }
}

Color Button::defaultColor() const {
    if (hasDefaultColor_) return defaultColor_;
    const Widget* widget = TargetWidget();
    return widget ? widget->color : Color{};
}

void Button::SetDefaultColor(Color color) {
    RememberDefaultColor(color);
    // In another state the new colour waits until the button next returns to Normal.
    if (state_ == State::Normal) SetState(State::Normal, true);
}

void Button::RememberDefaultColor(Color color) {
    defaultColor_ = color;
    hasDefaultColor_ = true;
}

Color Button::ColorOf(State state) const {
    switch (state) {
        case State::Normal: return defaultColor();
        case State::Hover: return hover;
        case State::Pressed: return pressed;
        case State::Disabled: return disabledColor;
    }
    return defaultColor();
}

void Button::Awake() {
    UIEventListener& listener = UIEventListener::Get(GetNode());
    listener_ = &listener;
    pressToken_ = listener.onPress.Add([this](Node&, bool down) { HandlePress(down); });
    clickToken_ = listener.onClick.Add([this](Node&) { HandleClick(); });
    overToken_ = listener.onDragOver.Add([this](Node&, Node* dragged) { HandleDrag(dragged, true); });
    outToken_ = listener.onDragOut.Add([this](Node&, Node* dragged) { HandleDrag(dragged, false); });
    hoverToken_ = listener.onHover.Add([this](Node&, bool over) { HandleHover(over); });
}

// A press released while the button was not live left it showing Pressed: it shows its state afresh.
// Only a collider switched off means Disabled here: the collider may simply not have been added yet.
void Button::OnEnable() {
    const BoxCollider2D* collider = Collider();
    const State fresh = collider && !collider->Enabled() ? State::Disabled : State::Normal;
    // The pending flag matters when the states already match: SetIsEnabled(false) on an inactive
    // button records Disabled without tinting, so fresh equals state_ here and only pending_ gets
    // the colour shown.
    if (fresh != state_ || pending_) SetState(fresh, true);
}

// The handlers capture this, so they must not stay subscribed on a listener that outlives the
// button.
void Button::OnDestroy() {
    if (UIEventListener* listener = listener_.Get()) {
        listener->onPress.Remove(pressToken_);
        listener->onClick.Remove(clickToken_);
        listener->onDragOver.Remove(overToken_);
        listener->onDragOut.Remove(outToken_);
        listener->onHover.Remove(hoverToken_);
    }
}

bool Button::Usable() const {
    return IsActiveAndEnabled() && isEnabled();
}

Widget* Button::TargetWidget() const {
    const Node* target = tweenTarget ? tweenTarget.Get() : &GetNode();
    return target->GetComponent<Widget>();
}

BoxCollider2D* Button::Collider() const {
    return GetComponent<BoxCollider2D>();
}

bool Button::DraggedAScrollView() const {
    // Starts at the button's own node and climbs to the root, so a drag in an outer one of nested
    // scroll views cancels the click too.
    for (const Node* node = &GetNode(); node; node = node->Parent())
        if (const auto* view = node->GetComponent<ScrollView>(); view && view->IsDragging()) return true;
    return false;
}

void Button::HandlePress(bool down) {
    if (Usable()) SetState(down ? State::Pressed : State::Normal, false);
}

// Leaving the button while holding it shows Normal; coming back shows Pressed again.
void Button::HandleDrag(Node* dragged, bool over) {
    // A drag that began on another node changes nothing when it passes over.
    if (Usable() && dragged == &GetNode()) SetState(over ? State::Pressed : State::Normal, false);
}

// Hover changes never replace Pressed; a release or dragging out ends that state.
void Button::HandleHover(bool over) {
    if (Usable() && state_ != State::Pressed) SetState(over ? State::Hover : State::Normal, false);
}

void Button::HandleClick() {
    if (!Usable() || DraggedAScrollView()) return;
    Clicked();
    onClick();
}

}  // namespace engine
