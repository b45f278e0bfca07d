#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

void Tweener::SetOnFinished(std::function<void()> callback) {
    onFinished_.clear();
    AddOnFinished(std::move(callback));
}

void Tweener::AddOnFinished(std::function<void()> callback) {
    if (callback) onFinished_.push_back(std::move(callback));
}

void Tweener::Play(bool forward) {
    direction_ = forward ? 1.f : -1.f;
    delayLeft_ = delay;
    SetEnabled(true);
}

void Tweener::ResetToBeginning() {
    factor_ = direction_ > 0 ? 0.f : 1.f;
    delayLeft_ = delay;
    Sample(factor_);
}

void Tweener::Sample(float factor) {
    factor_ = std::clamp(factor, 0.f, 1.f);
    Apply(Evaluate(ease, factor_));
}

void Tweener::Update() {
    float dt = static_cast<float>(GetScene().GetClock().DeltaTime());
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        dt = -delayLeft_;  // the part of this frame after the delay ran out
        delayLeft_ = 0;
    }
    const float step = duration > 0 ? dt / duration : 1.f;
    const float next = factor_ + direction_ * step;
    const bool finished = direction_ > 0 ? next >= 1.f : next <= 0.f;
    Sample(next);
    if (!finished) return;

    SetEnabled(false);
    const unsigned generation = generation_;
    // A callback may begin this same tween again: the rest of the old callbacks then belong to a
    // replaced tween and do not run.
    auto callbacks = onFinished_;
    for (auto& callback : callbacks) {
        callback();
        if (generation != generation_ || IsDestroyed()) break;
    }
}

}  // namespace engine
