#pragma once
// StageLevelData: a stage's levels grouped by word category, each group in order of level number.

#include <utility>
#include <vector>

#include "content/LevelData.h"
#include "content/Stage.h"
#include "core/board/Grid.h"

class StageLevelData {
public:
    // Reads the stage's levels "<id>_1" .. "<id>_<game_num>" from the level table. A missing level row
    // or a group index outside the stage's category list is logged and the level left out.
    StageLevelData(Grid grid, const Data::Stage& stage);

    // Nullptr when either index is negative or out of range.
    const LevelData* GetLevelData(int catagory_index, int index) const;
    LevelData* GetLevelData(int catagory_index, int index) {
        return const_cast<LevelData*>(std::as_const(*this).GetLevelData(catagory_index, index));
    }
    // Nullptr when the index is out of range or the group has no level.
    const std::vector<LevelData>* GetCatagoryLevel(int catagory_index) const;

    // One slot per entry of the stage's category list; an empty slot is a group without levels. A
    // level's index is its rank among the stage's levels of its group.
    std::vector<std::vector<LevelData>> catagory_levels;
};
