/*
 * Starts delayed callbacks and tweens for scene code, and passes the flag-string calls straight to
 * LevelFlags. A delayed call becomes a coroutine started on the given component, while the three
 * tween shortcuts share one template that begins the tween, sets its delay and finish callback and
 * plays it forward. No state is kept here; it lives in the sequences and tweens.
 */
#include "ui/MyExtension.h"

#include "base/LevelFlags.h"
#include "engine/time/Sequence.h"
#include "engine/tween/Tweener.h"

namespace {
// Both parameters are taken by value, so the coroutine frame owns them through the wait; a
// reference could dangle once DelayDo has returned.
engine::Sequence DelayRoutine(std::function<void()> action, double delay) {
    co_await engine::WaitSeconds{delay};
    // Calling an empty std::function would throw, so an empty action just ends the sequence.
    if (action) action();
}

template <class Tween, class Value>
Tween& StartTween(engine::Node& go, float duration, Value end, float delay, std::function<void()> callback) {
    Tween& tween = Tween::Begin(go, duration, end);
    tween.delay = delay;
    tween.SetOnFinished(std::move(callback));
    tween.PlayForward();
    return tween;
}
}  // namespace

engine::SequenceId MyExtension::DelayDo(engine::Component& behaviour, std::function<void()> action,
                                        double delay) {
    return behaviour.StartSequence(DelayRoutine(std::move(action), delay));
}

engine::TweenPosition& MyExtension::TPosition(engine::Node& go, float duration, engine::Vec3 endPosition,
                                              float delay, std::function<void()> callback) {
    return StartTween<engine::TweenPosition>(go, duration, endPosition, delay, std::move(callback));
}

engine::TweenScale& MyExtension::TScale(engine::Node& go, float duration, engine::Vec3 endScale, float delay,
                                        std::function<void()> callback) {
    return StartTween<engine::TweenScale>(go, duration, endScale, delay, std::move(callback));
}

engine::TweenRotation& MyExtension::TRotation(engine::Node& go, float duration, engine::Quat endRotation,
                                              float delay, std::function<void()> callback) {
    return StartTween<engine::TweenRotation>(go, duration, endRotation, delay, std::move(callback));
}

void MyExtension::StopTween(engine::Node& go) {
    for (engine::Tweener* tween : go.GetComponents<engine::Tweener>()) {
        // Dropped as well as switched off, so enabling the tween again later cannot run the
        // stopped play's completion.
        tween->ClearOnFinished();
        tween->SetEnabled(false);
    }
}

int MyExtension::FlagCount(std::string_view str) {
    return LevelFlags::Count(str);
}

std::string MyExtension::SetFlag(std::string_view str, std::size_t index_from_left, bool isOn) {
    return LevelFlags::Set(str, index_from_left, isOn);
}

bool MyExtension::IsFlagOn(std::string_view str, std::size_t index_from_left) {
    return LevelFlags::IsOn(str, index_from_left);
}
