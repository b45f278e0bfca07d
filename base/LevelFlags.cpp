/*
 * Keeps flags in a plain string where anything but '1', a position past the end included, counts
 * as off.
 */
#include "base/LevelFlags.h"

#include <algorithm>

int LevelFlags::Count(std::string_view flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), '1'));
}

std::string LevelFlags::Set(std::string_view flags, std::size_t index_from_left, bool isOn) {
    std::string result(flags);
    // Setting position 4 of "11" on gives "11001"; switching it off still lengthens the string, to
    // "11000".
    if (index_from_left >= result.size()) result.resize(index_from_left + 1, '0');
    result[index_from_left] = isOn ? '1' : '0';
    return result;
}

bool LevelFlags::IsOn(std::string_view flags, std::size_t index_from_left) {
    return index_from_left < flags.size() && flags[index_from_left] == '1';
}
