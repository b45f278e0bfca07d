#pragma once
// Data::Level: one row of the level table: a main-mode level's group and answer words.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/TableRecord.h"

namespace Data {

struct Level : TableRecord<Level, std::string> {
    std::string id;                   // "<stage id>_<level number from 1>", e.g. "2_3"
    std::int32_t catagory_index = 0;  // the group, an index into the stage's category list
    std::vector<std::string> words;   // the answer words, in the order they are to be found

    static constexpr std::string_view asset = "Config/level";
    static const std::array<Field<Level>, 3> fields;
};

inline constexpr std::array<Field<Level>, 3> Level::fields = {{
    {"id", &Level::id},
    {"catagory_index", &Level::catagory_index},
    {"words", &Level::words},
}};

}  // namespace Data
