/*
 * Builds each stage's levels from the stage table on demand and keeps them in a map, then lays a
 * new board into the kept level whenever one is opened. Requests go through StageLevels, which
 * finds or builds the stage; GetLevelData then changes the stored level in place and returns a
 * pointer to it, so opening the same level again changes what an earlier pointer shows.
 */
#include "content/GameData.h"

#include <cstddef>
#include <optional>
#include <string>

#include "content/Words.h"
#include "core/board/FillGrid.h"
#include "engine/io/Log.h"
#include "engine/io/Utf8.h"

int GameData::stageNum() const {
    Data::Stage::LoadAll();
    return static_cast<int>(Data::Stage::items().size());
}

const Data::Stage* GameData::GetStage(int stage_id) const {
    const Data::Stage* stage = Data::Stage::Load(stage_id);
    if (!stage) engine::Log::Error("can't find Stage Data with id:{0}", stage_id);
    return stage;
}

const StageLevelData* GameData::GetStageLevel(int stage_id) {
    return StageLevels(stage_id);
}

StageLevelData* GameData::StageLevels(int stage_id) {
    // Only successful builds are kept, so an unknown stage or a bad grid is looked up and logged
    // again on each request.
    if (const auto built = stage_levels.find(stage_id); built != stage_levels.end()) return &built->second;
    const Data::Stage* stage = GetStage(stage_id);
    if (!stage) return nullptr;
    const std::optional<Grid> grid = Grid::Parse(stage->grid);
    if (!grid) {
        engine::Log::Error("Stage {}: its grid does not name a board size (two entries, columns and rows)",
                           stage_id);
        return nullptr;
    }
    // Map nodes do not move when others are inserted, so this pointer outlives later builds.
    return &stage_levels.try_emplace(stage_id, *grid, *stage).first->second;
}

const LevelData* GameData::GetLevelData(int stage_id, int catagory_index, int index) {
    StageLevelData* stage = StageLevels(stage_id);
    if (!stage) return nullptr;
    LevelData* level = stage->GetLevelData(catagory_index, index);
    if (!level) {
        engine::Log::Error("Stage {} has no level {} in group {}", stage_id, index, catagory_index);
        return nullptr;
    }
    // Spaces only separate the words and take no cell: "ab cd" needs 4 cells, which a 2x2 board
    // just offers.
    const std::string chars = WithoutSpaces(level->answer);
    const auto cells = static_cast<std::size_t>(level->grid.x) * static_cast<std::size_t>(level->grid.y);
    // The filler would drop characters beyond the board's cells, leaving a round that cannot be finished.
    std::optional<std::string> board;
    // Length counts UTF-8 characters, not bytes, because a cell holds one character. The filler
    // writes the matching path straight into the level, which is why a failure has to clear both
    // fields.
    if (engine::utf8::Length(chars) <= cells) board = FillGrid::Shuffle(chars, level->grid, level->path);
    if (!board) {
        // No stale board may go with the new path, or the other way round.
        level->question.clear();
        level->path.clear();
        engine::Log::Error("No board for stage {} group {} level {}: '{}' cannot be laid on {}x{}", stage_id,
                           catagory_index, index, level->answer, level->grid.x, level->grid.y);
        return nullptr;
    }
    level->question = std::move(*board);
    if (debugLog) engine::Log::Debug("question ({0})", level->question);
    return level;
}

int GameData::GetCatagoryLevelCount(int stage_id, int catagory_index) {
    const StageLevelData* stage = StageLevels(stage_id);
    if (!stage) return 0;
    const std::vector<LevelData>* group = stage->GetCatagoryLevel(catagory_index);
    // A missing group counts as 0 levels, which callers can use without a null check.
    return group ? static_cast<int>(group->size()) : 0;
}
