#pragma once
// TransitionEffect: the screen-covering wipe: a clipped panel whose clip square grows over the screen,
// stays shut for a moment and shrinks away again.

#include <cstdint>

#include "base/Notification.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Panel.h"

// Idle at a 1 × 1 clip (set at first activation) until TRANSITION_START. Each frame the clip's width and
// height grow by `range`; at 1500 or more TRANSITION_COVER is posted, and 0.5 s later they shrink by
// `range` a frame until the width is 1 or less, when TRANSITION_END is posted. Listens while active.
class TransitionEffect : public engine::Component {
public:
    std::int32_t range = 1;         // clip growth per frame, in both width and height
    bool transition_out = false;    // growing
    bool transition_cover = false;  // just reached full cover
    bool transition_in = false;     // shrinking
    engine::Ref<engine::Panel> panel;
    // The live cover, for a page that makes ahead what the cover will draw.
    static inline engine::Ref<TransitionEffect> instance;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTransitionStart(Notification& note);
    void Resize(float step);
    void ShowOnlyWhenOpen();

    engine::SequenceId pendingShrink_ = 0;
};
