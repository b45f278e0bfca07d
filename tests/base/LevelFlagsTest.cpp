/*
 * Checks flag strings, where the character at index i, counted from 0 at the left, is "1" for on;
 * an index past the end reads as off.
 */
#include "base/LevelFlags.h"

#include <gtest/gtest.h>

TEST(FlagStrings, CountTestAndSet) {
    EXPECT_EQ(LevelFlags::Count(""), 0);
    EXPECT_EQ(LevelFlags::Count("10110"), 3);
    EXPECT_FALSE(LevelFlags::IsOn("101", 3));
    EXPECT_TRUE(LevelFlags::IsOn("101", 2));
    EXPECT_FALSE(LevelFlags::IsOn("101", 1));

    struct Row {
        const char* flags;
        std::size_t index;
        bool on;
        const char* expected;
    };
    // Setting past the end fills the gap with zeros, even when switching off: "1" at 4 becomes
    // "10000".
    const Row rows[] = {
        {"", 0, false, "0"},     {"", 0, true, "1"},       {"11", 1, false, "10"},
        {"1", 4, true, "10001"}, {"1", 4, false, "10000"}, {"000", 1, true, "010"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LevelFlags::Set(row.flags, row.index, row.on), row.expected)
            << row.flags << " at " << row.index << (row.on ? " on" : " off");
}
