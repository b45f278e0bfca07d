/*
 * Fills the level list with one row per level of a group, reusing the rows its container holds.
 * Awake makes that container from the template cell, so it has to run before a Refresh can show
 * anything. Both Refresh overloads end in the same filling code; the one taking an id looks the
 * stage up first.
 */
#include "screens/stages/LevelView.h"

#include "content/GameData.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"

void LevelView::Awake() {
    if (tempSubLevelCell)
        container.emplace(*tempSubLevelCell);
    else
        engine::Log::Error("LevelView: \"{}\" has no tempSubLevelCell; its list stays empty",
                           GetNode().Name());
    if (btn_back)
        btn_back->onClick.Add([this] { OnBack(); });
    else
        engine::Log::Error("LevelView: \"{}\" has no btn_back; the player cannot go back", GetNode().Name());
}

void LevelView::Refresh(int stageID, int subID) {
    if (const Data::Stage* stage = GameData::Instance().GetStage(stageID)) Refresh(*stage, subID);
}

void LevelView::Refresh(const Data::Stage& info, int subID) {
    // Checked before anything is touched, so a bad group leaves title and rows as they were; the
    // title lookup below relies on this range.
    if (subID < 0 || static_cast<std::size_t>(subID) >= info.category.size()) {
        engine::Log::Error("LevelView: stage {} has no group {}; the level list is not refreshed", info.id,
                           subID);
        return;
    }
    if (!container || !scrollview) {
        engine::Log::Error("LevelView: \"{}\" has no list to fill", GetNode().Name());
        return;
    }
    if (lbl_title) lbl_title->SetText(info.category[static_cast<std::size_t>(subID)]);

    container->Reset();
    const int levels = GameData::Instance().GetCatagoryLevelCount(info.id, subID);
    for (int index = 0; index < levels; ++index) {
        SubLevelCell* cell = container->GetObject();
        if (!cell) break;  // logged by the container
        container->MoveNext();
        // A reused row may have been hidden by an earlier, shorter list.
        cell->GetNode().SetActive(true);
        cell->Initial(info, subID, index);
        cell->GetNode().SetLocalPosition({0, static_cast<float>(-SubLevelCell::CELL_HEIGHT * index), 0});
        // Unfolded: coming back from a round the rows are still folded from playing out, and the list
        // would be measured, and put at rest, half a row short. Playing in folds them again first.
        cell->GetNode().SetLocalEulerAngles({0, 0, 0});
    }
    // Rows left over from a longer group are hidden: going from 10 levels to 7 hides 3.
    container->UnifyRest([](SubLevelCell& rest) { rest.GetNode().SetActive(false); });
    // Comes last, once the rows are placed and the spare ones hidden, so that the list comes to
    // rest on its final content.
    scrollview->ResetPosition();
}

void LevelView::OnBack() {
    MyPage::RootCmd(CmdType::SwitchBackAnimate, "");
}
