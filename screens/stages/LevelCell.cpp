/*
 * Fills one group row from the player's progress and opens that group's level list on a tap.
 * Initial stores the stage and group index in info and subID, and OnClick reads them later, so a
 * row has to be filled before it is tapped. SetOpen is independent of that: it touches only the
 * button node and the background's alpha.
 */
#include "screens/stages/LevelCell.h"

#include <fmt/core.h>

#include <cmath>

#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "screens/stages/FinishMark.h"
#include "screens/stages/LevelView.h"
#include "ui/MyPage.h"

namespace {

constexpr float kLockedAlpha = 0.5f;

}  // namespace

void LevelCell::Awake() {
    auto* button = btn_self ? btn_self->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("LevelCell: \"{}\" has no btn_self button; its group cannot be opened",
                           GetNode().Name());
        return;
    }
    button->onClick.Add([this] { OnClick(); });
}

bool LevelCell::HasParts() const {
    if (spr_progress && lbl_percent && lbl_title && lbl_grid) return true;
    engine::Log::Error(
        "LevelCell: \"{}\" lacks spr_progress, lbl_percent, lbl_title or lbl_grid; the row stays as it is",
        GetNode().Name());
    return false;
}

void LevelCell::Initial(const Data::Stage& stage, int group) {
    // Leaves before anything is stored, so an incomplete row also keeps its earlier info and
    // subID.
    if (!HasParts()) return;
    info = stage;
    subID = group;
    GetNode().SetActive(true);

    const PlayerData& player = PlayerData::Instance();
    const bool finished = player.IsCategoryFinish(info.id, subID);
    ShowFinishMark(*spr_progress, finished);
    lbl_percent->GetNode().SetActive(!finished);
    // The progress is a fraction, and halves round away from zero: 0.375 becomes 37.5 and shows as
    // 38. The text is the bare number; the row template adds the percent sign as a separate label.
    if (!finished)
        lbl_percent->SetText(
            fmt::format("{0}", std::lround(player.GetLevelFinishProgress(info.id, subID) * 100)));

    // A negative subID turns into a huge index, so the one comparison below covers both ends and
    // gives an empty title.
    const auto index = static_cast<std::size_t>(subID);
    lbl_title->SetText(index < info.category.size() ? info.category[index] : "");
    if (info.grid.size() >= 2) {
        lbl_grid->SetText(fmt::format("{0}X{1}", info.grid[0], info.grid[1]));
    } else {
        engine::Log::Error("LevelCell: stage {} has no board size (grid); its groups show none", info.id);
        lbl_grid->SetText("");
    }
}

void LevelCell::SetEmpty() {
    GetNode().SetActive(false);
}

void LevelCell::SetOpen(bool open) {
    if (btn_self) btn_self->SetActive(open);
    if (auto* background = GetNode().GetComponent<engine::Sprite>())
        background->SetAlpha(open ? 1 : kLockedAlpha);
}

void LevelCell::OnClick() {
    // The completion keeps its own copy of the stage: the row may show another one by then.
    MyPage::RootCmd(CmdType::SwitchToAnimate, "LevelView", [stage = info, group = subID] {
        // Looked up when the switch completes: if the current page then has no LevelView, nothing
        // is refreshed.
        MyPage* root = MyPage::root.Get();
        MyPage* current = root ? root->currentPage.Get() : nullptr;
        if (auto* levels = current ? current->GetNode().GetComponent<LevelView>() : nullptr)
            levels->Refresh(stage, group);
    });
}
