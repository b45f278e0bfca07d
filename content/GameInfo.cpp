/*
 * Tracks the level in play and picks its successor by combining the group's size from GameData
 * with the finished levels from PlayerData.
 */
#include "content/GameInfo.h"

#include <optional>
#include <utility>

#include "content/GameData.h"
#include "content/PlayerData.h"

bool GameInfo::hasNext() const {
    // An unfinished group has a next level even at its last index, because Next can go back to an
    // earlier one.
    return !PlayerData::Instance().IsCategoryFinish(stageID, subID) || index < maxIndex;
}

void GameInfo::SetInfo(std::int32_t stageID, std::int32_t subID, std::int32_t index, std::string category) {
    this->stageID = stageID;
    this->subID = subID;
    this->index = index;
    this->category = std::move(category);
    // An unknown or empty group gives -1 here.
    maxIndex = GameData::Instance().GetCatagoryLevelCount(stageID, subID) - 1;
    lastStarNum = PlayerData::Instance().StarNum();
}

void GameInfo::Next() {
    if (!hasNext()) return;
    PlayerData& player = PlayerData::Instance();
    if (player.IsCategoryFinish(stageID, subID)) {
        // hasNext has already established index < maxIndex, so this stays within the group.
        ++index;
    } else {
        // The first unfinished level in [from, to), if any.
        const auto firstUnfinished = [&](std::int32_t from, std::int32_t to) -> std::optional<std::int32_t> {
            for (std::int32_t level = from; level < to; ++level) {
                if (!player.IsLevelFinish(stageID, subID, level)) return level;
            }
            return std::nullopt;
        };
        // With index 2 and maxIndex 4 this tries 3 and 4, then 0 and 1; the current level is never
        // a candidate.
        if (const auto next = firstUnfinished(index + 1, maxIndex + 1)) {
            index = *next;
        } else if (const auto earlier = firstUnfinished(0, index)) {
            index = *earlier;
        }
    }
    lastStarNum = player.StarNum();
}
