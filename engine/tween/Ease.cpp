/*
 * Turns linear progress into eased progress: Evaluate clamps it to 0..1, then returns it as is or
 * puts it through a sine curve or Bounce.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four falling bounces, the last one landing exactly on 1.
float Bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    // At t = 1 this is 7.5625 * (0.125 / 2.75)^2 + 0.984375 = 0.015625 + 0.984375 = 1.
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float progress) {
    const float t = std::clamp(progress, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseIn: return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOut: return std::sin(t * kPi / 2);
        case Ease::EaseInOut: return (1 - std::cos(t * kPi)) / 2;
        case Ease::BounceIn: return Bounce(t);
        // Bounce mirrored in both axes, so it still goes from 0 to 1: at 0.5 it gives 1 - 0.765625
        // = 0.234375.
        case Ease::BounceOut: return 1 - Bounce(1 - t);
    }
    return t;
}

}  // namespace engine
