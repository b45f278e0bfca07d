#pragma once
// MyStateButton: a button whose child widgets take on the colour the button itself fades to.

#include "engine/ui/Button.h"

// After each state change, if the button's node carries a colour tween, the widget on each direct child
// node is set at once to that tween's target colour.
class MyStateButton : public engine::Button {
public:
    void SetState(State state, bool immediate) override;
};
