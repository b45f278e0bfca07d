#pragma once
// LevelFlags: the level-finish flag strings progress keeps, one character per level.

#include <cstddef>
#include <string>
#include <string_view>

// Character i is "1" when level i is finished, "0" when not.
struct LevelFlags {
    static int Count(std::string_view flags);
    // Positions beyond the end lengthen the string with "0"s; positions are 0 or more.
    static std::string Set(std::string_view flags, std::size_t index_from_left, bool isOn);
    static bool IsOn(std::string_view flags, std::size_t index_from_left);
};
