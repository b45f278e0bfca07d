#pragma once
// TutorialHow2Play: teaches the drag in the first group of stage 1, with a hand and a tapping warning.

#include <cstdint>
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include "tutorial/how2play/ITutorial.h"

class Notification;

// Tutorial 101. On the very first level, unfinished, it waits 1.5 s and then has the hand trace the first
// answer word over the board, slowed to half speed while a tile is pressed, with a one-line caption under
// the board saying what to do (kCaption) until the hand's step ends. On the other levels of the
// group it watches for taps instead of drags: five taps, their count falling by one every 1.5 s, bring up
// "请按正确顺序在文字上滑动！" in the top bar. A found word or leaving the round ends it; it is done for
// good (TUTORIAL_FINISH) once the player has finished the whole group, else it ends for now
// (TUTORIAL_END_4_NOW) and the next round of the group plays it again. Main thread only.
class TutorialHow2Play : public ITutorial {
public:
    enum class Step {
        NOT_START = -1,
        WAIT_SECONDS = 0,    // the pause before the demonstration
        PLAY_DRAG_ANIM = 1,  // the hand traces the first answer word
        WAIT_CLICK = 2,      // watching for taps instead of drags
        END = 3,             // over for this round
    };

    static constexpr std::int32_t kTutorialID = 101;
    static constexpr float CLICK_CLEAR_INTERVAL = 1.5f;  // seconds for the tap count to fall by one
    static constexpr const char* kCaption = "按顺序滑过相邻的字，连成词语；可以斜着走";

    Step crtStep = Step::NOT_START;
    float timer = 0;                     // seconds left on the one-shot timer
    std::function<void()> on_time_func;  // run when it runs out
    std::int32_t click_time = 0;         // recent taps
    float click_reduce_timer = 0;        // seconds until click_time falls by one

    ~TutorialHow2Play() override;

    std::int32_t GetTutorialID() const override { return kTutorialID; }
    // The normal condition, in the main mode, on stage 1 (or below) and its first group.
    bool IsTriggered(std::int32_t condition) const override;
    // Starts over from Reset, whatever step the last play was left in.
    void Play() override;
    void Update(float deltaTime) override;
    void Skip() override {}
    // No timer, no taps counted, NOT_START.
    void Reset() override;

    // Leaves the current step and enters `step`; nothing when it is the current one.
    void SetStep(Step step);
    // The step after the current one; nothing after END.
    void NextStep();
    // Replaces the one-shot timer.
    void AddTimer(float seconds, std::function<void()> action);
    void ClearTimer();

private:
    void EnterStep(Step step);
    void ShowHandOverFirstWord();
    // On the tutorial canvas's content panel, which draws over the page and under the hand; made once and
    // hidden between showings.
    void ShowCaption();
    void HideCaption();
    void OnRoundOver(Notification& note);
    void OnWordClick(Notification& note);
    void OnWordTouchDown(Notification& note);
    void OnWordTouchUp(Notification& note);

    engine::Ref<engine::Node> caption_;
};
