/*
 * Runs the how-to-play tutorial as a small state machine over one round. Play chooses the opening
 * step, SetStep undoes what the old step set up, and EnterStep adds the new step's listeners,
 * timer or hand. Update drives the timer and lets counted taps fade, while notifications from the
 * board change the hand's speed or count taps. A quit or a correctly solved round leads to END,
 * which tells the rest of the game whether the tutorial is finished or only over for now.
 */
#include "tutorial/how2play/TutorialHow2Play.h"

#include <string>
#include <string_view>

#include "base/NotificationCenter.h"
#include "content/DataCenter.h"
#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "play/game/GamePage.h"
#include "play/round/OrderWords.h"
#include "tutorial/how2play/TutorialMgr.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

// The group the tutorial teaches in, and its first level.
constexpr int kStage = 1;
constexpr int kGroup = 0;
constexpr int kFirstLevel = 0;

constexpr float kFirstLevelWait = 1.5f;
constexpr float kPressedHandSpeed = 0.5f;
constexpr float kHandSpeed = 1.0f;
// Taps that must stand on the count together before the message shows; Update takes them off again
// over time.
constexpr int kTapsForMessage = 5;
constexpr std::string_view kTapMessage = "请按正确顺序在文字上滑动！";
// Under the board and its strip of found words, above the buttons; the first word's flight, which ends
// the caption, lines up where it was.
constexpr float kCaptionY = -372;
constexpr float kCaptionWidth = 660, kCaptionHeight = 64;

NotificationCenter& Centre() {
    return Singleton<NotificationCenter>::Instance();
}

}  // namespace

// Destruction can come in any step, so the listeners of all steps are removed, not just those of
// the current one. One left behind would be called on a dead object.
TutorialHow2Play::~TutorialHow2Play() {
    if (caption_) caption_->Destroy();
    NotificationCenter& centre = Centre();
    centre.RemoveListener(NotificationID::GAME_QUIT, this, &TutorialHow2Play::OnRoundOver);
    centre.RemoveListener(NotificationID::GAME_JUDGE_RIGHT, this, &TutorialHow2Play::OnRoundOver);
    centre.RemoveListener(NotificationID::WORD_CLICK, this, &TutorialHow2Play::OnWordClick);
    centre.RemoveListener(NotificationID::WORD_TOUCH_DOWN, this, &TutorialHow2Play::OnWordTouchDown);
    centre.RemoveListener(NotificationID::WORD_TOUCH_UP, this, &TutorialHow2Play::OnWordTouchUp);
}

bool TutorialHow2Play::IsTriggered(std::int32_t condition) const {
    // The level address is left over from the last main-mode level while a challenge board is played.
    if ((condition & TutorialMgr::CONDITION_NORMAL) == 0 || DataCenter::current_game_type != GAME_TYPE::MAIN)
        return false;
    const GameInfo& info = DataCenter::gameInfo;
    // Any level of the first group qualifies, finished or not: stage 1, group 0, level 3 does,
    // while stage 1, group 1 does not.
    return info.stageID <= kStage && info.subID <= kGroup;
}

void TutorialHow2Play::Play() {
    // Passing through NOT_START matters on a replay: SetStep ignores the step it is in, so going
    // from WAIT_CLICK straight to WAIT_CLICK would set up nothing.
    Reset();
    const GameInfo& info = DataCenter::gameInfo;
    // Only the very first level, while still unfinished, gets the wait that leads on to further
    // steps. Other levels, and a replay of this one, start by watching for taps.
    const bool firstLevel = info.stageID == kStage && info.subID == kGroup && info.index == kFirstLevel &&
                            !Singleton<PlayerData>::Instance().IsLevelFinish(kStage, kGroup, kFirstLevel);
    SetStep(firstLevel ? Step::WAIT_SECONDS : Step::WAIT_CLICK);
    // Kept after the end: END is entered once per play, as SetStep ignores the step it is in.
    Centre().AddListener(NotificationID::GAME_QUIT, this, &TutorialHow2Play::OnRoundOver);
    Centre().AddListener(NotificationID::GAME_JUDGE_RIGHT, this, &TutorialHow2Play::OnRoundOver);
}

void TutorialHow2Play::Reset() {
    // The timer goes first, so an action pending from the last play cannot fire in the next one.
    ClearTimer();
    click_time = 0;
    SetStep(Step::NOT_START);
}

void TutorialHow2Play::Update(float deltaTime) {
    if (timer > 0) {
        // Fires on the frame that reaches zero: a wait of 1.5 s with frames of 0.5 s runs its
        // action in the third update.
        timer -= deltaTime;
        if (timer <= 0 && on_time_func) {
            // Taken out first, so that an action that sets a new timer keeps it.
            const std::function<void()> action = std::move(on_time_func);
            on_time_func = nullptr;
            action();
        }
    }
    // At most one tap fades per interval, and later taps do not put that off. Slow, scattered taps
    // therefore never add up to the message, while a quick burst does.
    if (crtStep == Step::WAIT_CLICK && click_time > 0) {
        click_reduce_timer -= deltaTime;
        if (click_reduce_timer <= 0) {
            --click_time;
            click_reduce_timer = CLICK_CLEAR_INTERVAL;
        }
    }
}

// The old step is taken down while crtStep still names it. crtStep then changes before EnterStep
// runs, so anything that entering sets off already sees the new step.
void TutorialHow2Play::SetStep(Step step) {
    if (step == crtStep) return;
    TutorialCanvas::DoCommand(TCommand::CLEAR_CANVAS);
    NotificationCenter& centre = Centre();
    if (crtStep == Step::WAIT_CLICK) {
        centre.RemoveListener(NotificationID::WORD_CLICK, this, &TutorialHow2Play::OnWordClick);
    } else if (crtStep == Step::PLAY_DRAG_ANIM) {
        TutorialCanvas::DoCommand(TCommand::HIDE_HAND);
        HideCaption();
        centre.RemoveListener(NotificationID::WORD_TOUCH_UP, this, &TutorialHow2Play::OnWordTouchUp);
        centre.RemoveListener(NotificationID::WORD_TOUCH_DOWN, this, &TutorialHow2Play::OnWordTouchDown);
    }
    crtStep = step;
    EnterStep(step);
}

void TutorialHow2Play::NextStep() {
    // Relies on the order in which the steps are declared, with END as the last; a step added to
    // the enum must go where it should be played.
    if (crtStep != Step::END) SetStep(static_cast<Step>(static_cast<int>(crtStep) + 1));
}

void TutorialHow2Play::EnterStep(Step step) {
    NotificationCenter& centre = Centre();
    switch (step) {
        case Step::WAIT_SECONDS:
            // The round may end during the wait, and OnRoundOver does not clear the timer. The
            // check keeps a late action from moving on out of END.
            AddTimer(kFirstLevelWait, [this] {
                if (crtStep == Step::WAIT_SECONDS) NextStep();
            });
            return;
        case Step::PLAY_DRAG_ANIM:
            centre.AddListener(NotificationID::WORD_TOUCH_UP, this, &TutorialHow2Play::OnWordTouchUp);
            centre.AddListener(NotificationID::WORD_TOUCH_DOWN, this, &TutorialHow2Play::OnWordTouchDown);
            ShowHandOverFirstWord();
            return;
        case Step::WAIT_CLICK:
            click_reduce_timer = CLICK_CLEAR_INTERVAL;
            centre.AddListener(NotificationID::WORD_CLICK, this, &TutorialHow2Play::OnWordClick);
            return;
        // The tutorial counts as finished only once the whole group is. Until then each round ends
        // it just for now, matching IsTriggered, which accepts every level of the group.
        case Step::END:
            // The canvas was cleared on leaving the last step.
            if (Singleton<PlayerData>::Instance().IsCategoryFinish(kStage, kGroup))
                centre.Notify(NotificationID::TUTORIAL_FINISH);
            else
                centre.Notify(NotificationID::TUTORIAL_END_4_NOW);
            return;
        case Step::NOT_START: return;
    }
}

// The hint word is chosen by the round controller, so the hand shows the word a hint would and a later
// press of the hint button replays it for free.
void TutorialHow2Play::ShowHandOverFirstWord() {
    // When there is no round or no tiles for the hint, the step carries on without hand and
    // caption, and the end of the round still leads to END.
    OrderWords* round = OrderWords::instance.Get();
    if (!round) {
        engine::Log::Warning("TutorialHow2Play: no round controller; the hand is not shown");
        return;
    }
    // Must come before cur_tip_words is read, as it sets the current hint.
    round->SetCurTip();
    // A hand with fewer than two keys would stand wherever it was last.
    if (round->cur_tip_words.empty()) {
        engine::Log::Warning("TutorialHow2Play: no tiles spell the hint \"{}\"; the hand is not shown",
                             round->cur_tip_str);
        return;
    }
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {GamePage::HandKeys(round->cur_tip_words)});
    ShowCaption();
}

void TutorialHow2Play::ShowCaption() {
    engine::Panel* container = TutorialCanvas::instance ? TutorialCanvas::instance->UIContainer() : nullptr;
    if (!container) {
        engine::Log::Warning("TutorialHow2Play: no tutorial canvas; the caption is not shown");
        return;
    }
    // The caption is built once under the canvas's container; leaving the step only hides it, and
    // later shows switch the same node back on. The destructor destroys it.
    if (caption_) {
        caption_->SetActive(true);
        return;
    }
    engine::Node& caption =
        PageBuilder::SpriteNode(container->GetNode(), "caption", "toast", 0, kCaptionY, kCaptionWidth,
                                kCaptionHeight, engine::Sprite::Type::Sliced)
            .GetNode();
    // The text is fitted into 620 by 48, which leaves a margin inside the 660 by 64 background.
    PageBuilder::FittedText(caption, "label", kCaption, 0, 1, kCaptionWidth - 40, kCaptionHeight - 16,
                            {.size = 30, .color = palette::kWhite, .bold = true, .depth = 1});
    caption_ = &caption;
}

void TutorialHow2Play::HideCaption() {
    if (caption_) caption_->SetActive(false);
}

// There is a single timer, so a new one replaces whatever was pending. The action runs from
// Update, which ignores a timer that is not above zero, so `seconds` must be positive.
void TutorialHow2Play::AddTimer(float seconds, std::function<void()> action) {
    timer = seconds;
    on_time_func = std::move(action);
}

void TutorialHow2Play::ClearTimer() {
    timer = 0;
    on_time_func = nullptr;
}

void TutorialHow2Play::OnRoundOver(Notification&) {
    SetStep(Step::END);
}

void TutorialHow2Play::OnWordClick(Notification&) {
    // The first tap starts a full interval, so it cannot fade early on what was left of an old
    // one. The fifth tap still on the count shows the message and sets the count back to 0, so the
    // next message takes five more.
    const bool first = click_time++ == 0;
    if (first) {
        click_reduce_timer = CLICK_CLEAR_INTERVAL;
    } else if (click_time >= kTapsForMessage) {
        TutorialCanvas::DoCommand(TCommand::SHOW_TOP_BAR, {std::string(kTapMessage)});
        click_time = 0;
    }
}

// The hand moves at half speed while a finger is on the words and returns to full speed on
// release. Both listeners exist only during PLAY_DRAG_ANIM, the step that shows the hand.
void TutorialHow2Play::OnWordTouchDown(Notification&) {
    TutorialCanvas::DoCommand(TCommand::HAND_MOVE_SPEED, {kPressedHandSpeed});
}

void TutorialHow2Play::OnWordTouchUp(Notification&) {
    TutorialCanvas::DoCommand(TCommand::HAND_MOVE_SPEED, {kHandSpeed});
}
