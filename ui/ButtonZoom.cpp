/*
 * Plays a shrink and a grow on a press as two chained scale tweens, the first one's finish
 * callback starting the second. The press listener is added on waking and taken off by its token
 * on destruction.
 */
#include "ui/ButtonZoom.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"

// listener_, pressToken_ and isStart are left at their defaults, so the copy subscribes for itself
// in Awake and holds no claim on the original's listener.
ButtonZoom::ButtonZoom(const ButtonZoom& other)
    : Component(other),
      tweenTarget(other.tweenTarget),
      min(other.min),
      duration(other.duration),
      initScale(other.initScale) {}

void ButtonZoom::Awake() {
    engine::UIEventListener& listener = engine::UIEventListener::Get(GetNode());
    listener_ = &listener;
    pressToken_ = listener.onPress.Add([this](engine::Node&, bool down) {
        if (down && IsActiveAndEnabled()) Zoom();
    });
}

void ButtonZoom::Start() {
    if (!tweenTarget) tweenTarget = &GetNode();
    initScale = GetNode().LocalScale();
    isStart = true;
}

void ButtonZoom::OnDisable() {
    // Before Start, initScale has not been read from the node, so there is no scale to restore.
    if (!isStart) return;
    if (auto* tween = Target().GetComponent<engine::TweenScale>()) {
        tween->SetValue(initScale);
        tween->SetEnabled(false);
    }
}

void ButtonZoom::OnDestroy() {
    if (auto* listener = listener_.Get()) listener->onPress.Remove(pressToken_);
}

engine::Node& ButtonZoom::Target() const {
    return tweenTarget ? *tweenTarget : GetNode();
}

// Each half is a fresh tween on the target; the finish callbacks hold the component by Ref, as the
// target may outlive it.
void ButtonZoom::Zoom() {
    const engine::Ref<ButtonZoom> self = this;
    engine::Node& target = Target();
    engine::TweenScale::Begin(target, duration, min).SetOnFinished([self, &target] {
        if (!self) return;
        engine::TweenScale::Begin(target, self->duration, engine::Vec3::One()).SetOnFinished([self] {
            if (self) self->OnFinished();
        });
    });
}
