/*
 * Builds the levels of one stage by reading its numbered rows from the level table and sorting the
 * parsed boards into one list per category. The constructor does all the filling; the getters only
 * check indices and return pointers into those lists, which hold as long as the lists are not
 * changed.
 */
#include "content/StageLevelData.h"

#include <fmt/core.h>

#include "content/Level.h"
#include "engine/io/Log.h"

StageLevelData::StageLevelData(Grid grid, const Data::Stage& stage) : catagory_levels(stage.category.size()) {
    for (int number = 1; number <= stage.game_num; ++number) {
        const std::string id = fmt::format("{}_{}", stage.id, number);
        const Data::Level* level = Data::Level::Load(id);
        if (!level) {
            engine::Log::Error("Stage {} has {} levels but {} has no row '{}'", stage.id, stage.game_num,
                               Data::Level::asset, id);
            // A level left out takes no slot, so later ones of its group move down: if 1_2 is
            // missing and 1_1 and 1_3 share a group, 1_3 gets index 1.
            continue;
        }
        if (level->catagory_index < 0 ||
            static_cast<std::size_t>(level->catagory_index) >= catagory_levels.size()) {
            engine::Log::Error("Level {}: catagory_index {} is outside the {} categories of stage {}", id,
                               level->catagory_index, catagory_levels.size(), stage.id);
            continue;
        }
        catagory_levels[static_cast<std::size_t>(level->catagory_index)].push_back(
            LevelData::Parse(grid, level->words));
    }
}

const LevelData* StageLevelData::GetLevelData(int catagory_index, int index) const {
    const std::vector<LevelData>* group = GetCatagoryLevel(catagory_index);
    // A null group covers both a bad category index and a category without levels.
    if (!group || index < 0 || static_cast<std::size_t>(index) >= group->size()) return nullptr;
    return &(*group)[static_cast<std::size_t>(index)];
}

const std::vector<LevelData>* StageLevelData::GetCatagoryLevel(int catagory_index) const {
    if (catagory_index < 0 || static_cast<std::size_t>(catagory_index) >= catagory_levels.size())
        return nullptr;
    const std::vector<LevelData>& group = catagory_levels[static_cast<std::size_t>(catagory_index)];
    return group.empty() ? nullptr : &group;
}
