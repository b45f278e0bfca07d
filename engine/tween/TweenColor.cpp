/*
 * Fades the colour or alpha of a node's ColorTarget. Begin has Tweener::Begin reset the node's
 * tween of that kind, then takes the start value from the widget; Apply looks the target up again
 * on every call, so a missing widget is skipped.
 */
#include "engine/tween/TweenColor.h"

#include "engine/io/Log.h"

namespace engine {
namespace {
// Warned once, when the tween begins; the frames after skip the node quietly.
const ColorTarget* TargetToBegin(const Node& node, std::string_view tween) {
    const auto* target = node.GetComponent<ColorTarget>();
    if (!target) Log::Warning("{}: node \"{}\" has no widget to colour", tween, node.Name());
    return target;
}
}  // namespace

TweenColor& TweenColor::Begin(Node& node, float duration, Color color) {
    auto& tween = Tweener::Begin<TweenColor>(node, duration);
    const auto* target = TargetToBegin(node, "TweenColor");
    // Without a widget both ends are equal; the tween still runs to its end and calls its finish
    // callbacks.
    tween.from = target ? target->TintColor() : color;
    tween.to = color;
    return tween;
}

void TweenColor::Apply(float t) {
    if (auto* target = GetNode().GetComponent<ColorTarget>()) target->SetTintColor(Color::Lerp(from, to, t));
}

TweenAlpha& TweenAlpha::Begin(Node& node, float duration, float alpha) {
    auto& tween = Tweener::Begin<TweenAlpha>(node, duration);
    const auto* target = TargetToBegin(node, "TweenAlpha");
    tween.from = target ? target->TintColor().a : alpha;
    tween.to = alpha;
    return tween;
}

void TweenAlpha::Apply(float t) {
    if (auto* target = GetNode().GetComponent<ColorTarget>()) {
        // Read afresh on each call, so only alpha changes and a TweenColor running on the same
        // node keeps its red, green and blue.
        Color color = target->TintColor();
        color.a = from + (to - from) * t;
        target->SetTintColor(color);
    }
}

}  // namespace engine
