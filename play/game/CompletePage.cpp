#include "play/game/CompletePage.h"

#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DailyRecord.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayStats.h"
#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/ui/Sprite.h"
#include "play/game/LevelListView.h"
#include "play/game/PopIn.h"
#include "play/game/TransitionEffect.h"
#include "play/round/OrderWords.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"

namespace {

constexpr double kTransitionDelaySeconds = 1.0;  // the page is read before the cover comes
constexpr double kCoverSettleSeconds = 0.1;  // the labels are hidden before anything moves behind the cover
constexpr double kStarChangeDelaySeconds = 0.5;

bool MainMode() {
    return DataCenter::current_game_type == GAME_TYPE::MAIN;
}

bool DailyMode() {
    return DataCenter::current_game_type == GAME_TYPE::DAILY;
}

std::optional<std::int32_t> ParseCount(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// A sprite of the page with the smallest share of its resting scale its pop-ins start it at.
struct Growing {
    engine::Ref<engine::Sprite> sprite;
    float smallest = 1;
};

void CollectWidgets(const engine::Node& node, float smallest, std::vector<Growing>& sprites,
                    std::vector<engine::Ref<engine::Label>>& labels) {
    if (const auto* pop = node.GetComponent<PopIn>()) smallest *= pop->fromScale;
    for (engine::Sprite* sprite : node.GetComponents<engine::Sprite>()) sprites.push_back({sprite, smallest});
    for (engine::Label* label : node.GetComponents<engine::Label>()) labels.emplace_back(label);
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectWidgets(*node.GetChild(i), smallest, sprites, labels);
}

// Pixels of pictures made a frame, past the first that passes it: a millisecond or two of rasterising.
constexpr std::int64_t kPreparedPixelsPerFrame = 25000;

// The texts in the first frame, then the pictures, a few a frame.
engine::Sequence PrepareWidgets(std::vector<Growing> sprites,
                                std::vector<engine::Ref<engine::Label>> labels) {
    co_await engine::NextFrame{};
    engine::RenderDevice* device = engine::RenderDevice::Current();
    if (!device) co_return;
    for (const engine::Ref<engine::Label>& label : labels)
        if (label) label->Prepare(*device);
    std::int64_t made = kPreparedPixelsPerFrame;  // the texts had this frame
    for (const Growing& growing : sprites) {
        for (const float factor : engine::Sprite::GrowthSteps(growing.smallest)) {
            if (made >= kPreparedPixelsPerFrame) {
                co_await engine::NextFrame{};
                device = engine::RenderDevice::Current();
                if (!device) co_return;
                made = 0;
            }
            if (growing.sprite) made += growing.sprite->Prepare(*device, factor);
        }
    }
}

}  // namespace

CompletePage::CompletePage() {
    HandleMessage<&CompletePage::ChangeStar>("ChangeStar");
    HandleMessage<&CompletePage::Prepare>("Prepare");
}

void CompletePage::Prepare() {
    if (!MyPage::root) return;
    std::vector<Growing> sprites;
    std::vector<engine::Ref<engine::Label>> labels;
    CollectWidgets(GetNode(), 1, sprites, labels);
    // The cover that follows the page, shown for the first time after the first round.
    if (TransitionEffect::instance) CollectWidgets(TransitionEffect::instance->GetNode(), 1, sprites, labels);
    // Run by the root page: this one is not active yet.
    MyPage::root->StartSequence(PrepareWidgets(std::move(sprites), std::move(labels)));
}

// Sent only when the level was finished for the first time.
void CompletePage::ChangeStar(const std::string& star) {
    PlayStats::Add(PlayStats::Count::LevelsFinished);
    old_star = star;
    change_star = true;
}

void CompletePage::OnBtnClick(const engine::Button& button) {
    if (&button == next_btn.Get()) {
        NextGame();
    } else if (&button == back_btn.Get()) {
        QuitGame();
    }
}

void CompletePage::Awake() {
    if (next_btn)
        nextClick_ = next_btn->onClick.Add([this] {
            if (next_btn) OnBtnClick(*next_btn);
        });
    if (back_btn)
        backClick_ = back_btn->onClick.Add([this] {
            if (back_btn) OnBtnClick(*back_btn);
        });
}

void CompletePage::OnDestroy() {
    if (next_btn) next_btn->onClick.Remove(nextClick_);
    if (back_btn) back_btn->onClick.Remove(backClick_);
}

void CompletePage::OnEnable() {
    // A pop-down that scaled the page out leaves it small, and ShowUp does not scale it back.
    GetNode().SetLocalScale(engine::Vec3::One());
    NotificationCenter::Instance().AddListener(NotificationID::TRANSITION_COVER, this,
                                               &CompletePage::OnTransitionCover);
    // The last full cover hid both labels.
    if (msg_txt) msg_txt->GetNode().SetActive(true);
    if (next_catagory) {
        next_catagory->SetText("");
        next_catagory->GetNode().SetActive(true);
    }
    change_star = false;
    old_star.clear();

    if (MainMode()) {
        AdvanceMainLevel();
    } else if (DailyMode()) {
        DailyRecord::Finish(CalendarDay::Today());
    } else {
        PlayStats::Add(PlayStats::Count::ChallengeBoards);
        ChallengeData::Instance().NextGame();
    }
    MyExtension::DelayDo(
        *this, [] { NotificationCenter::Instance().Notify(NotificationID::TRANSITION_START); },
        kTransitionDelaySeconds);
}

void CompletePage::OnDisable() {
    NotificationCenter::Instance().RemoveListener(NotificationID::TRANSITION_COVER, this,
                                                  &CompletePage::OnTransitionCover);
}

void CompletePage::AdvanceMainLevel() {
    GameInfo& info = DataCenter::gameInfo;
    reachMaxIndex = info.reachMaxIndex();
    cur_stage_id = info.stageID;
    cur_category = info.subID;
    if (info.hasNext()) {
        info.Next();
        return;
    }

    GameData& data = GameData::Instance();
    const Data::Stage* stage = data.GetStage(info.stageID);
    if (!stage) return;  // logged by the catalogue
    const auto following = static_cast<std::size_t>(info.subID) + 1;
    if (info.subID >= 0 && following < stage->category.size()) {
        info.SetInfo(info.stageID, info.subID + 1, 0, stage->category[following]);
        ShowNextCategory(info.category);
        return;
    }

    // Stage ids run from 1 without gaps; after the last stage there is nothing to move on to.
    const std::int32_t nextStageID = info.stageID + 1;
    if (nextStageID > data.stageNum()) return;
    const Data::Stage* nextStage = data.GetStage(nextStageID);
    if (!nextStage || PlayerData::Instance().StarNum() < nextStage->lock_star) return;
    if (nextStage->category.empty()) {
        engine::Log::Error("CompletePage: stage {} lists no category to move on to; staying on stage {}",
                           nextStageID, info.stageID);
        return;
    }
    info.SetInfo(nextStageID, 0, 0, nextStage->category.front());
    ShowNextCategory(info.category);
}

void CompletePage::ShowNextCategory(const std::string& name) {
    if (next_catagory) next_catagory->SetText(fmt::format("下个主题：{0}", name));
}

void CompletePage::OnTransitionCover(Notification&) {
    if (msg_txt) msg_txt->GetNode().SetActive(false);
    if (next_catagory) next_catagory->GetNode().SetActive(false);
    StartSequence(AtFullCover());
}

engine::Sequence CompletePage::AtFullCover() {
    co_await engine::WaitSeconds(kCoverSettleSeconds);
    if (change_star) AnnounceStarChange();
    // The last level of a category that is now complete leaves nothing to play next in it.
    // The day has one board: once it is done the player goes back to its page.
    const bool categoryDone =
        MainMode() && reachMaxIndex && PlayerData::Instance().IsCategoryFinish(cur_stage_id, cur_category);
    if (categoryDone || DailyMode()) {
        QuitGame();
    } else {
        // Nobody sees the page scale out behind the cover: it goes at once, and no picture of it is made
        // at the sizes it would shrink through.
        MyPage::RootCmd(CmdType::ShowDown, "");
        StartNextRound();
    }
}

void CompletePage::AnnounceStarChange() const {
    const std::optional<std::int32_t> before = ParseCount(old_star);
    if (!before) {
        engine::Log::Error(
            "CompletePage: the star count before the level, \"{}\", is not a number; no star change "
            "is announced",
            old_star);
        return;
    }
    if (!MyPage::root) {
        engine::Log::Error("CompletePage: no root page to announce the star change on");
        return;
    }
    const std::int32_t now = PlayerData::Instance().StarNum();
    MyExtension::DelayDo(
        *MyPage::root,
        [old = *before, now] {
            NotificationCenter::Instance().Notify(NotificationID::STAR_CHANGE, old, now);
        },
        kStarChangeDelaySeconds);
}

void CompletePage::NextGame() {
    MyPage::RootPopDown();
    StartNextRound();
}

void CompletePage::StartNextRound() {
    OrderWords* round = OrderWords::instance.Get();
    if (!round) {
        engine::Log::Error("CompletePage: no round controller to start the next round on");
        return;
    }
    if (MainMode()) {
        const GameInfo& info = DataCenter::gameInfo;
        const LevelData* level = GameData::Instance().GetLevelData(info.stageID, info.subID, info.index);
        if (!level) {
            engine::Log::Error(
                "CompletePage: stage {} category {} level {} cannot be played; no round started",
                info.stageID, info.subID, info.index);
            return;
        }
        round->StartGame(level->question, level->answer, level->path, level->grid);
    } else {
        const std::optional<ChallengeGameData> board = ChallengeData::Instance().GetGameData();
        if (!board) {
            engine::Log::Error("CompletePage: the challenge has no board to play next; no round started");
            return;
        }
        round->StartGame(board->question, board->answer, board->path, board->grid);
    }
}

void CompletePage::QuitGame() {
    MyPage::RootCmd(CmdType::ShowDown, "");
    if (DailyMode()) {
        MyPage::RootDirectSwitchBackAnimate("DailyPage/Refresh");
        return;
    }
    if (!MainMode()) return;
    if (PlayerData::Instance().IsCategoryFinish(cur_stage_id, cur_category)) {
        MyPage::RootDirectSwitchBackAnimate("StageView/Refresh");
    } else {
        MyPage::RootDirectSwitchBackAnimate("LevelView", &CompletePage::RefreshLevelList);
    }
}

void CompletePage::RefreshLevelList() {
    MyPage* root = MyPage::root.Get();
    MyPage* current = root ? root->currentPage.Get() : nullptr;
    auto* list = current ? current->GetNode().GetComponent<LevelListView>() : nullptr;
    if (!list) {
        engine::Log::Warning("CompletePage: the page switched back to has no level list to refresh");
        return;
    }
    const GameInfo& info = DataCenter::gameInfo;
    list->Refresh(info.stageID, info.subID);
}
