#pragma once
// Easing curves: map a tween's linear progress (0 to 1) to the eased progress.

namespace engine {

enum class Ease {
    Linear,
    EaseIn,     // starts slowly (sine)
    EaseOut,    // ends slowly (sine)
    EaseInOut,  // slow at both ends (sine)
    BounceIn,   // comes in and bounces to rest at the end, as pop-ups arrive
    BounceOut,  // bounces at the start, as things leave
};

float Evaluate(Ease ease, float progress);

}  // namespace engine
