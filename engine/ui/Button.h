#pragma once
// Button: makes its node clickable and tints a widget with the colour of its state.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class BoxCollider2D;
class UIEventListener;
class Widget;

// The node needs a BoxCollider2D; the button hears the pointer through the node's UIEventListener.
// States: Pressed while the pointer that went down on the node is held over it, Hover while the free mouse
// is over it, Normal otherwise, Disabled while isEnabled() is false. Each state's colour is faded into the
// target widget (the widget on tweenTarget, by default the button's own node) by a TweenColor on that node
// over `duration`. A target without a widget is not tinted. A click raises onClick, unless the button is not
// live or not enabled, or the press dragged a scroll view around it. A copy starts without onClick
// subscribers, as the UIEventListener does.
class Button : public Component {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Ref<Node> tweenTarget;  // the node whose widget is tinted; the button's own node when empty
    Color hover{0.88f, 0.88f, 0.88f, 1};
    Color pressed{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float duration = 0.2f;  // seconds of game time for each change of colour

    Event<> onClick;

    Button() = default;
    Button(const Button& other);
    ~Button() override = default;

    // Clickable: the component is enabled and the node's collider exists and is enabled.
    bool isEnabled() const;
    // Switches the collider (so the node cannot be hit either) and shows Normal or Disabled.
    void SetIsEnabled(bool enabled);

    State state() const { return state_; }
    // Shows the state's colour: faded over `duration`, or at once with `immediate`. A button that is
    // not live records the state and shows it at once when it becomes live.
    virtual void SetState(State state, bool immediate);

    // The Normal colour: the target widget's colour at the first change of state (copies keep the
    // original's), unless set.
    Color defaultColor() const;
    void SetDefaultColor(Color color);
    Color ColorOf(State state) const;

protected:
    // Runs on a click the button accepts, before onClick is raised.
    virtual void Clicked() {}

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RememberDefaultColor(Color color);
    bool Usable() const;
    Widget* TargetWidget() const;
    BoxCollider2D* Collider() const;
    bool DraggedAScrollView() const;
    void HandlePress(bool down);
    void HandleDrag(Node* dragged, bool over);
    void HandleClick();
    void HandleHover(bool over);

    Color defaultColor_;
    bool hasDefaultColor_ = false;
    State state_ = State::Normal;
    bool pending_ = false;  // a state was set while not live and is shown at the next OnEnable
    Ref<UIEventListener> listener_;
    Event<>::Token pressToken_ = 0, clickToken_ = 0, overToken_ = 0, outToken_ = 0, hoverToken_ = 0;
};

}  // namespace engine
