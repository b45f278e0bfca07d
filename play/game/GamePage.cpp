/*
 * Connects the game page's buttons and labels to the round controller and runs the page's timed
 * work. Controller callbacks drive the title, the entered word and the success sound, while button
 * taps go through OnBtnClick to quit, share, hint or play an advert. A round start and each right
 * word re-arm the automatic hint through TriggerAutoHint, which keeps at most one pending.
 * Sequences look the controller up again after their wait, since it may be gone by then.
 */
#include "play/game/GamePage.h"

#include <fmt/format.h>

#include "ads/AdBridge.h"
#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "content/PlayStats.h"
#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "overlays/dialogs/UseGoldWin.h"
#include "play/game/AutoHint.h"
#include "play/game/EmptySlot.h"
#include "play/game/LevelListView.h"
#include "play/game/MyUtils.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "services/ComfortSettings.h"
#include "services/SoundManager.h"
#include "ui/MyPage.h"

void GamePage::Awake() {
    // The four buttons share one handler, which tells them apart by node address; a button that
    // was not set is skipped.
    for (engine::Ref<engine::Button>* button : {&back_btn, &share_btn, &hint_btn, &ads_btn}) {
        if (!*button) continue;
        engine::Node* node = &(*button)->GetNode();
        (*button)->onClick.Add([this, node] { OnBtnClick(*node); });
    }
    // The controller is looked up only here, so it has to be awake before this page; otherwise the
    // error is logged and none of the three callbacks is connected.
    if (OrderWords* controller = OrderWords::instance.Get()) {
        controller->onGameStart.Add([this] { OnGameStart(); });
        controller->onSelectChange.Add([this] { OnSelectChange(); });
        controller->onJudgeRight.Add([this](const std::vector<int>& cells) { onJudgeRight(cells); });
    } else {
        engine::Log::Error("GamePage: no round controller to follow");
    }
    // The loop waits before its first refresh; the immediate one comes from OnEnable.
    StartSequence(RefreshAdsLoop());
}

void GamePage::OnEnable() {
    RefreshAds();
}

void GamePage::Update() {
    if (const OrderWords* controller = OrderWords::instance.Get())
        EmptySlot::Follow(controller->allButtonList);
}

void GamePage::OnBtnClick(engine::Node& button) {
    if (back_btn && &button == &back_btn->GetNode()) {
        OnQuitGame();
        // Needed besides StopAllSequences, which would not take down a hand already drawn or clear
        // the stored id.
        StopAutoHint();
        // The advert refresh loop ends here too, for good: only the first activation starts it.
        StopAllSequences();
    } else if (share_btn && &button == &share_btn->GetNode()) {
        MyPage::RootCmd(CmdType::SlideIn, "SharePage/Image");
    } else if (hint_btn && &button == &hint_btn->GetNode()) {
        Hint();
    } else if (ads_btn && &button == &ads_btn->GetNode()) {
        PlayAds();
    }
}

void GamePage::OnQuitGame() {
    if (OrderWords::instance) OrderWords::instance->EndGame();
    Singleton<NotificationCenter>::Instance().Notify(NotificationID::GAME_QUIT);
    // The callback runs after the switch, when currentPage is the page returned to. The list is
    // refreshed only if that page has a LevelListView.
    MyPage::RootCmd(CmdType::SwitchBackAnimate, "", [] {
        if (!MyPage::root || !MyPage::root->currentPage) return;
        if (auto* levels = MyPage::root->currentPage->GetNode().GetComponent<LevelListView>())
            levels->Refresh(DataCenter::gameInfo.stageID, DataCenter::gameInfo.subID);
    });
}

void GamePage::Hint() {
    OrderWords* controller = OrderWords::instance.Get();
    if (!controller) return;
    // While the controller already holds a tip, it is used directly, without the gold dialog and
    // without adding to the HintsUsed count.
    if (!controller->cur_tip_str.empty()) {
        controller->UseHint();
        return;
    }
    UseGoldWin::Show([] {
        PlayStats::Add(PlayStats::Count::HintsUsed);
        if (OrderWords::instance) OrderWords::instance->UseHint();
    });
}

void GamePage::PlayAds() {
    // The reward must not depend on the page: the crystals are added even if it is gone when the
    // video ends, and only the button refresh needs it alive.
    const engine::Ref<GamePage> self(this);
    AdBridge::ShowRewardedVideo("", [self] {
        PlayerData& player = Singleton<PlayerData>::Instance();
        player.Crystal(player.Crystal() + kAdReward);
        if (self) self->RefreshAds();
    });
}

void GamePage::RefreshAds() {
    if (!ads_btn) return;
    if (auto* sprite = ads_btn->GetComponent<engine::Sprite>()) sprite->SetEnabled(MyUtils::HasADS());
}

engine::Sequence GamePage::RefreshAdsLoop() {
    while (true) {
        co_await engine::WaitSeconds(15);
        RefreshAds();
    }
}

void GamePage::OnGameStart() {
    ScaleLabels();
    if (level_txt) {
        if (DataCenter::current_game_type == GAME_TYPE::MAIN)
            level_txt->SetText(
                fmt::format("{0} - {1}", DataCenter::gameInfo.category, DataCenter::gameInfo.index + 1));
        else if (DataCenter::current_game_type == GAME_TYPE::DAILY)
            level_txt->SetText("每日一题");
        else
            level_txt->SetText(Singleton<ChallengeData>::Instance().game_category());
    }
    TriggerAutoHint();
}

void GamePage::OnSelectChange() {
    const OrderWords* controller = OrderWords::instance.Get();
    std::string entered;
    if (controller)
        for (const engine::Ref<Word>& tile : controller->inputButtonList)
            if (tile) entered += tile->text();
    if (!selected_txt) return;
    selected_txt->SetText(entered);
    // The title and the entered word occupy the same place, so exactly one is visible: the word
    // while its text is not empty, the title otherwise.
    selected_txt->GetNode().SetActive(!entered.empty());
    if (level_txt) level_txt->GetNode().SetActive(entered.empty());
}

void GamePage::onJudgeRight(const std::vector<int>&) {
    SoundManager::PlaySFX("sfx/success");
    Singleton<NotificationCenter>::Instance().Notify(NotificationID::GAME_JUDGE_RIGHT);
    TriggerAutoHint();
    if (DataCenter::current_game_type == GAME_TYPE::CHALLENGE) {
        ChallengeData& challenge = Singleton<ChallengeData>::Instance();
        challenge.AddFavorite(challenge.game_category());
    }
}

// A hint armed in the previous round (its last word re-arms it) must not fire in the next one.
void GamePage::TriggerAutoHint() {
    // Stopping comes before the mode check, so a round outside the main mode also drops a hint
    // left pending. Each call restarts the full delay.
    StopAutoHint();
    if (DataCenter::current_game_type != GAME_TYPE::MAIN) return;
    const GameInfo& info = DataCenter::gameInfo;
    const bool finished =
        Singleton<PlayerData>::Instance().IsLevelFinish(info.stageID, info.subID, info.index);
    const AutoHintKind kind = AutoHint::KindFor(info.stageID, info.subID, info.index, finished);
    if (kind == AutoHintKind::None) return;
    const std::optional<int> delay = AutoHint::DelaySeconds();
    // No delay value means no automatic hint at all.
    if (!delay) return;
    autoHitCorutine =
        StartSequence(kind == AutoHintKind::Hand ? DrawHintWithHand(*delay) : HighlightHint(*delay));
}

void GamePage::StopAutoHint() {
    if (autoHitCorutine) StopSequence(*autoHitCorutine);
    autoHitCorutine.reset();
    // The hand stays up after its sequence has finished, so hintHandShown_, not the sequence id,
    // tells whether there is one to hide.
    if (hintHandShown_) TutorialCanvas::DoCommand(TCommand::HIDE_HAND, {});
    hintHandShown_ = false;
}

engine::Sequence GamePage::DrawHintWithHand(int delaySeconds) {
    co_await engine::WaitSeconds(delaySeconds);
    OrderWords* controller = OrderWords::instance.Get();
    if (!controller) co_return;
    // The tip must be set before its tiles are read for the hand's path below.
    controller->SetCurTip();
    TutorialCanvas::Enable(true);
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {HandKeys(controller->cur_tip_words)});
    hintHandShown_ = true;
}

std::vector<PosKey> GamePage::HandKeys(const std::vector<engine::Ref<Word>>& tiles) {
    // Dead references are dropped first, so that the first and last keys belong to tiles that
    // still exist.
    std::vector<const Word*> live;
    for (const engine::Ref<Word>& tile : tiles)
        if (tile) live.push_back(tile.Get());
    std::vector<PosKey> keys;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const engine::Vec3 at =
            live[i]->bg ? live[i]->bg->GetNode().WorldPosition() : live[i]->GetNode().WorldPosition();
        // Tiles A, B, C give 0.5 A, 0.4 A, 0.4 B, 0.4 C, 0.8 C. A single tile is both first and
        // last and gives three keys at one spot; no live tiles give an empty path.
        if (i == 0) keys.push_back({0.5f, at});
        keys.push_back({0.4f, at});
        if (i + 1 == live.size()) keys.push_back({0.8f, at});
    }
    return keys;
}

engine::Sequence GamePage::HighlightHint(int delaySeconds) {
    co_await engine::WaitSeconds(delaySeconds);
    // Calls the controller directly rather than Hint(), so no gold dialog opens and HintsUsed is
    // not raised.
    if (OrderWords::instance) OrderWords::instance->UseHint();
}

void GamePage::ScaleLabels() {
    // Sizes are worked out from the constants, not from the current font size, so repeated round
    // starts do not compound the scale: at 1.25 the title is 55 every time.
    const float scale = comfort::TextScale();
    if (level_txt) level_txt->fontSize = kLevelTextSize * scale;
    if (selected_txt) selected_txt->fontSize = kSelectedTextSize * scale;
}
