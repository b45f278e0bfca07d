/*
 * Draws one stage card from the player's stars and finished groups and reports how tall it became.
 * Initial chooses one of three header states, calls ShowStarMarks only for a stage that is open
 * and unfinished, then has ShowGroups fill the rows, whose count sets the height. HasParts checks
 * the header parts up front, so later code uses them untested; star marks and rows are tested one
 * by one.
 */
#include "screens/stages/StageCell.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/Palette.h"

bool StageCell::HasParts() const {
    if (spr_big_star && lbl_star_num && spr_lock && lbl_unlock_star_num && spr_progress_bar && spr_title_bg &&
        lbl_title && lbl_grid && spr_card)
        return true;
    engine::Log::Error("StageCell: \"{}\" lacks one of its header parts; the card stays as it is",
                       GetNode().Name());
    return false;
}

bool StageCell::Initial(const Data::Stage& stageInfo, int& height) {
    const PlayerData& player = PlayerData::Instance();
    const int stars = player.StarNum();
    const bool open = stars >= stageInfo.lock_star;
    if (!HasParts()) {
        // The caller still gets a defined height, and the return value stays correct without the
        // parts.
        height = 0;
        return open;
    }
    const bool finished = player.IsStageFinish(stageInfo.id);
    // Finished wins over locked in the header, but the rows follow `open` alone: a finished stage
    // whose lock_star is above the player's total shows the big star over dimmed rows.
    const bool locked = !finished && !open;

    lbl_title->SetText(fmt::format("第{0}阶段", stageInfo.id));
    lbl_grid->SetText(
        stageInfo.grid.size() >= 2 ? fmt::format("{0}X{1}", stageInfo.grid[0], stageInfo.grid[1]) : "");

    spr_big_star->GetNode().SetActive(finished);
    spr_lock->GetNode().SetActive(locked);
    spr_progress_bar->GetNode().SetActive(!finished && !locked);
    if (finished) {
        spr_title_bg->color = palette::kTeal;
        // The number of thresholds, not their sum: 2, 4, 6 shows 3.
        lbl_star_num->SetText(fmt::format("{0}", stageInfo.levels_add_star.size()));
    } else if (locked) {
        spr_title_bg->color = palette::kNight;
        lbl_unlock_star_num->SetText(fmt::format("{0}/{1}", stars, stageInfo.lock_star));
    } else {
        spr_title_bg->color = palette::kDeepBlue;
        const int finishedGroups = player.GetCategoryFinishNum(stageInfo.id);
        ShowStarMarks(stageInfo, finishedGroups);
        const auto groups = static_cast<int>(stageInfo.category.size());
        // Two of three groups give 2 * 520 / 3 = 346.67, rounded to 347. Without groups the width
        // is 0, which avoids dividing by zero.
        spr_progress_bar->width =
            groups > 0 ? static_cast<float>(
                             std::lround(finishedGroups * PROGRESS_WIDTH / static_cast<float>(groups)))
                       : 0;
    }

    const int rows = ShowGroups(stageInfo, open);
    // Three rows give 3 * 120 + 140 = 500; the card's ground is then 484, leaving the gap of 16
    // free below it.
    height = rows * LEVEL_CELL_HEIGHT + BASE_HEIGHT;
    spr_card->height = static_cast<float>(height - CARD_GAP);
    return open;
}

void StageCell::ShowStarMarks(const Data::Stage& stageInfo, int finishedGroups) {
    const std::vector<std::int32_t>& thresholds = stageInfo.levels_add_star;
    if (thresholds.size() > spr_stars.size())
        engine::Log::Error(
            "StageCell: stage {} has {} star thresholds but the card has {} star marks; the rest are not "
            "shown",
            stageInfo.id, thresholds.size(), spr_stars.size());
    // The last threshold is the scale for the marks, so the list has to ascend for them to stay on
    // the bar. The fill is scaled by the group count instead; marks and fill agree when the last
    // threshold equals that count.
    const std::int32_t last = thresholds.empty() ? 0 : thresholds.back();
    if (!thresholds.empty() && last <= 0)
        engine::Log::Error(
            "StageCell: stage {} ends its star thresholds with {}; its star marks are not shown",
            stageInfo.id, last);
    for (std::size_t i = 0; i < spr_stars.size(); ++i) {
        engine::Sprite* mark = spr_stars[i].Get();
        if (!mark) continue;
        const bool shown = i < thresholds.size() && last > 0;
        mark->GetNode().SetActive(shown);
        if (!shown) continue;
        engine::Vec3 position = mark->GetNode().LocalPosition();
        // Thresholds 2, 4, 6 land at about 173, 347 and 520. Only x changes; y and z stay as they
        // were.
        position.x = PROGRESS_WIDTH / static_cast<float>(last) * static_cast<float>(thresholds[i]);
        mark->GetNode().SetLocalPosition(position);
        mark->spriteName = finishedGroups >= thresholds[i] ? "star_yellow_s" : "star_dark_s";
    }
}

int StageCell::ShowGroups(const Data::Stage& stageInfo, bool open) {
    const auto groups = static_cast<int>(stageInfo.category.size());
    const auto capacity = static_cast<int>(level_cells.size());
    if (groups > capacity)
        engine::Log::Error(
            "StageCell: stage {} has {} groups but the card has {} rows; the rest are not shown",
            stageInfo.id, groups, capacity);
    for (int i = 0; i < capacity; ++i) {
        LevelCell* cell = level_cells[static_cast<std::size_t>(i)].Get();
        if (!cell) continue;
        // Done for unused rows too, so a row that a later stage brings back carries no state from
        // an earlier one.
        cell->SetOpen(open);
        if (i < groups) {
            cell->Initial(stageInfo, i);
            engine::Vec3 position = cell->GetNode().LocalPosition();
            // The row at index 2 sits at -120 - 240 = -360.
            position.y = static_cast<float>(-LEVEL_CELL_START_OFFSET_Y - LEVEL_CELL_HEIGHT * i);
            cell->GetNode().SetLocalPosition(position);
        } else {
            cell->SetEmpty();
        }
    }
    // A missing cell within this range still counts, because the rows after it keep their
    // positions.
    return std::min(groups, capacity);
}
