#pragma once
// GameData: the main mode's levels by stage and group, and a freshly filled board for the level chosen.

#include <map>

#include "base/Singleton.h"
#include "content/LevelData.h"
#include "content/Stage.h"
#include "content/StageLevelData.h"

// Main thread only. A stage's groups are built on its first request and kept; references to them stay
// valid for the life of the process.
class GameData : public Singleton<GameData> {
public:
    // Writes "question (<board>)" for every board made.
    static inline bool debugLog = false;

    // The number of rows of the stage table.
    int stageNum() const;
    // Nullptr after the error "can't find Stage Data with id:<id>".
    const Data::Stage* GetStage(int stage_id) const;
    // Nullptr when the stage is unknown or its grid is not a board size (logged).
    const StageLevelData* GetStageLevel(int stage_id);
    // The level with a newly filled board in `question` and its `path`: each call draws a new board and
    // overwrites the previous one. Nullptr, logged, when the level does not exist or no board can be made
    // (its answer has more characters than the board has cells, or the board filler refuses the size).
    const LevelData* GetLevelData(int stage_id, int catagory_index, int index);
    // 0 for an unknown stage or group.
    int GetCatagoryLevelCount(int stage_id, int catagory_index);

private:
    friend class Singleton<GameData>;
    GameData() = default;

    StageLevelData* StageLevels(int stage_id);

    std::map<int, StageLevelData> stage_levels;
};
