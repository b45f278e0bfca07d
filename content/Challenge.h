#pragma once
// Data::Challenge: one row of the challenge table: a word category the challenge page may offer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/TableRecord.h"

namespace Data {

// items() walks the rows in table order, which is the order the categories are offered from.
struct Challenge : TableRecord<Challenge, std::int32_t> {
    std::int32_t id = 0;
    std::string tag;  // a category name of the challenge word list

    static constexpr std::string_view asset = "Config/challenge";
    static const std::array<Field<Challenge>, 2> fields;
};

inline constexpr std::array<Field<Challenge>, 2> Challenge::fields = {{
    {"id", &Challenge::id},
    {"tag", &Challenge::tag},
}};

}  // namespace Data
