#pragma once
// Tweener: the base of the tween components that animate one property of their node over game time.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"

namespace engine {

// A node has at most one tween of each kind: Begin<T> reuses the node's tween of that kind, so a new tween
// replaces the running one, whose finish callbacks are dropped and never run. Switching a tween off
// (SetEnabled(false)) freezes the property where it is. A tween that reaches its end switches itself off,
// then runs its finish callbacks.
class Tweener : public Component {
public:
    float duration = 1;  // seconds of game time
    float delay = 0;     // seconds of game time before the tween starts moving, counted from Play
    Ease ease = Ease::Linear;

    void SetOnFinished(std::function<void()> callback);
    void AddOnFinished(std::function<void()> callback);
    void ClearOnFinished() { onFinished_.clear(); }

    // Linear progress, 0 at the start and 1 at the end.
    float Factor() const { return factor_; }
    bool PlaysForward() const { return direction_ > 0; }

    // Runs from where it is towards the end (or, in reverse, towards the start) and switches the tween on.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the current direction, applied to the node at once.
    void ResetToBeginning();
    // Applies the property at this linear progress.
    void Sample(float factor);

protected:
    // Starts a fresh tween of kind T on the node: no callbacks, forwards from the start, linear, no delay.
    template <class T>
    static T& Begin(Node& node, float duration);

    virtual void Apply(float easedFactor) = 0;
    void Update() override;

private:
    std::vector<std::function<void()>> onFinished_;
    float factor_ = 0;
    float direction_ = 1;
    float delayLeft_ = 0;
    unsigned generation_ = 0;  // bumped by Begin, so callbacks of a replaced tween stop running
};

template <class T>
T& Tweener::Begin(Node& node, float duration) {
    T* tween = node.GetComponent<T>();
    if (!tween) tween = &node.AddComponent<T>();
    Tweener& base = *tween;
    ++base.generation_;
    base.ClearOnFinished();
    base.duration = duration;
    base.delay = 0;
    base.ease = Ease::Linear;
    base.factor_ = 0;
    base.direction_ = 1;
    base.delayLeft_ = 0;
    base.SetEnabled(true);
    return *tween;
}

}  // namespace engine
