#include "play/game/TransitionEffect.h"

#include "base/NotificationCenter.h"
#include "engine/io/Log.h"
#include "ui/MyExtension.h"

namespace {
constexpr float kCoverSize = 1500;  // clip width at which the screen counts as covered
constexpr float kIdleSize = 1;
constexpr double kCoverHoldSeconds = 0.5;
}  // namespace

void TransitionEffect::Awake() {
    instance = this;
    if (!panel) {
        engine::Log::Error("TransitionEffect on \"{}\": no panel to clip; the transition will not show",
                           GetNode().Name());
        return;
    }
    panel->baseClipRegion = {0, 0, kIdleSize, kIdleSize};
    ShowOnlyWhenOpen();
}

void TransitionEffect::OnEnable() {
    NotificationCenter::Instance().AddListener(NotificationID::TRANSITION_START, this,
                                               &TransitionEffect::OnTransitionStart);
    // Deactivation ends the timed wait at full cover: a cover left standing shrinks away instead.
    if (panel && panel->baseClipRegion.width > kIdleSize && !transition_out) transition_in = true;
}

void TransitionEffect::OnDisable() {
    NotificationCenter::Instance().RemoveListener(NotificationID::TRANSITION_START, this,
                                                  &TransitionEffect::OnTransitionStart);
}

void TransitionEffect::OnTransitionStart(Notification&) {
    // A start during a wipe grows the cover again from where it is.
    StopSequence(pendingShrink_);
    transition_in = false;
    transition_out = true;
}

void TransitionEffect::Update() {
    if (!panel) return;
    if (transition_out) {
        Resize(static_cast<float>(range));
        if (panel->baseClipRegion.width >= kCoverSize) {
            transition_out = false;
            transition_cover = true;
        }
    }
    if (transition_cover) {
        transition_cover = false;
        NotificationCenter::Instance().Notify(NotificationID::TRANSITION_COVER);
        pendingShrink_ = MyExtension::DelayDo(
            *this, [this] { transition_in = true; }, kCoverHoldSeconds);
    }
    if (transition_in) {
        Resize(-static_cast<float>(range));
        if (panel->baseClipRegion.width <= kIdleSize) {
            transition_in = false;
            NotificationCenter::Instance().Notify(NotificationID::TRANSITION_END);
        }
    }
}

void TransitionEffect::Resize(float step) {
    engine::Rect& clip = panel->baseClipRegion;
    clip.width += step;
    clip.height += step;
    ShowOnlyWhenOpen();
}

void TransitionEffect::ShowOnlyWhenOpen() {
    // An idle 1 × 1 clip would still let one pixel of the cover through.
    panel->alpha = panel->baseClipRegion.width > kIdleSize ? 1.f : 0.f;
}
