/*
 * Builds a level's fixed part, its grid and joined answer text.
 */
#include "content/LevelData.h"

#include "content/Words.h"

LevelData LevelData::Parse(Grid grid, const std::vector<std::string>& data) {
    LevelData level;
    level.grid = grid;
    level.answer = JoinWords(data);
    return level;
}
