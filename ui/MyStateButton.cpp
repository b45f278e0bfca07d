/*
 * Lets the base button change state, then paints the direct children in the target colour of the
 * node's tween.
 */
#include "ui/MyStateButton.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenColor.h"
#include "engine/ui/Widget.h"

void MyStateButton::SetState(State state, bool immediate) {
    // Comes first, so that the target read below is the new state's.
    Button::SetState(state, immediate);
    const engine::Node& node = GetNode();
    const auto* tween = node.GetComponent<engine::TweenColor>();
    if (!tween) return;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (auto* widget = node.GetChild(i)->GetComponent<engine::Widget>()) widget->color = tween->to;
}
