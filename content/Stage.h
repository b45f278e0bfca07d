#pragma once
// Data::Stage: one row of the stage table: a stage's level groups, board size and star thresholds.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/TableRecord.h"

namespace Data {

struct Stage : TableRecord<Stage, std::int32_t> {
    std::int32_t id = 0;                        // 1, 2, 3 ... without gaps
    std::vector<std::int32_t> levels_add_star;  // one star per entry the finished group count reaches
    std::int32_t game_num = 0;                  // levels 1 .. game_num of the level table
    std::int32_t lock_star = 0;                 // total stars needed to open the stage
    std::vector<std::string> category;          // the group names, one per group
    std::vector<std::int32_t> grid;             // columns, rows

    static constexpr std::string_view asset = "Config/stage";
    static const std::array<Field<Stage>, 6> fields;
};

inline constexpr std::array<Field<Stage>, 6> Stage::fields = {{
    {"id", &Stage::id},
    {"levels_add_star", &Stage::levels_add_star},
    {"game_num", &Stage::game_num},
    {"lock_star", &Stage::lock_star},
    {"category", &Stage::category},
    {"grid", &Stage::grid},
}};

}  // namespace Data
