/*
 * Shows one level as a row with its finish mark and number, and starts that level when tapped.
 * Initial stores which level the row stands for, and OnClick works from those stored values alone.
 * A tap fetches the board, records the game type and level in DataCenter, then switches to
 * "GamePage" and starts the round from the switch's callback.
 */
#include "screens/stages/SubLevelCell.h"

#include <fmt/core.h>

#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "play/round/OrderWords.h"
#include "screens/stages/FinishMark.h"
#include "ui/MyPage.h"

void SubLevelCell::Awake() {
    auto* button = btn_self ? btn_self->GetComponent<engine::Button>() : nullptr;
    // Without a button the row can still be filled and shown, but no tap is wired.
    if (!button) {
        engine::Log::Error("SubLevelCell: \"{}\" has no btn_self button; its level cannot be played",
                           GetNode().Name());
        return;
    }
    button->onClick.Add([this] { OnClick(); });
}

void SubLevelCell::Initial(const Data::Stage& stage, int group, int level) {
    // Stored before the check on the display parts, so even a row that cannot draw itself holds
    // the right level for a tap. Reused rows get all three replaced here.
    info = stage;
    subID = group;
    index = level;
    if (!spr_progress || !lbl_title) {
        engine::Log::Error("SubLevelCell: \"{}\" lacks spr_progress or lbl_title; level {} is not shown",
                           GetNode().Name(), index + 1);
        return;
    }
    const bool finished = PlayerData::Instance().IsLevelFinish(info.id, subID, index);
    ShowFinishMark(*spr_progress, finished);
    // Levels count from 0 in the data and from 1 on screen: index 0 reads "第1关".
    lbl_title->SetText(fmt::format("第{0}关", index + 1));
}

void SubLevelCell::OnClick() {
    const auto group = static_cast<std::size_t>(subID);
    // Guards the category lookup further down, which uses the same group as its index.
    if (subID < 0 || group >= info.category.size()) {
        engine::Log::Error("SubLevelCell: stage {} has no group {}; level {} is not started", info.id, subID,
                           index + 1);
        return;
    }
    // The board first: when none can be made, the current level and game type stay as they were.
    const LevelData* level = GameData::Instance().GetLevelData(info.id, subID, index);
    if (!level) {
        engine::Log::Error("SubLevelCell: no board for level {} of group {} of stage {}; staying on the list",
                           index + 1, subID, info.id);
        return;
    }
    DataCenter::current_game_type = GAME_TYPE::MAIN;
    DataCenter::gameInfo.SetInfo(info.id, subID, index, info.category[group]);
    // The catalogue refills its level on the next request, so the round keeps a copy of this board.
    MyPage::RootCmd(CmdType::SwitchToAnimate, "GamePage", [round = *level] {
        // Looked up when the callback runs, not at the tap. If it is null, the game type and level
        // info have already been set and only the round's start is skipped.
        if (!OrderWords::instance) {
            engine::Log::Error(
                "SubLevelCell: the game page has no round controller; the level is not started");
            return;
        }
        OrderWords::instance->StartGame(round.question, round.answer, round.path, round.grid);
    });
}
