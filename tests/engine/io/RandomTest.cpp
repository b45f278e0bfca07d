/*
 * Tests random numbers drawn from one generator shared by the whole process: Seed or SeedFromClock
 * sets its state, and Range, Value and Generator draw from it. Each test seeds before it draws, so
 * its outcome does not depend on the tests run before it. Equal seeds must replay equal sequences,
 * down to recorded numbers, and draws must keep within their bounds and spread across them.
 */
#include "engine/io/Random.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A mix of every kind of draw, so that a change to any of them shows.
std::vector<double> Draws() {
    // Holds 50 * 3 = 150 results. Ints and floats convert to double exactly, so comparing two of
    // these vectors compares the draws themselves.
    std::vector<double> draws;
    for (int n = 0; n < 50; ++n) {
        draws.push_back(Random::Range(0, 1000));
        draws.push_back(Random::Range(-5.f, 5.f));
        draws.push_back(Random::Value());
    }
    return draws;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random::Seed(12345);
    const auto first = Draws();
    Random::Seed(12345);
    EXPECT_EQ(Draws(), first);
    Random::Seed(12346);
    EXPECT_NE(Draws(), first);
}

TEST(Random, ClockSeedIsReportedAndReplays) {
    const std::uint64_t seed = Random::SeedFromClock();
    EXPECT_EQ(Random::CurrentSeed(), seed);
    // Has to follow the clock seeding with no draw in between, or the replay would be out of step.
    const auto first = Draws();
    Random::Seed(seed);
    EXPECT_EQ(Draws(), first);
}

// Recorded runs replay with --seed, so the numbers a seed gives must never change between builds or
// standard libraries.
TEST(Random, SeedGivesTheRecordedNumbers) {
    Random::Seed(2024);
    std::vector<int> ints;
    for (int n = 0; n < 8; ++n) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{74, 69, 81, 14, 12, 77, 16, 5}));
    // This is the ninth draw after seeding, so drawing it before the ints would change both
    // expectations.
    EXPECT_EQ(Random::Value(), 0.23346521f);
}

TEST(Random, IntRangeStaysWithinBoundsAndReachesEveryValue) {
    struct Case {
        int min, max;
        // Both bounds are inclusive, while max is not: Range(0, 6) gives 0 to 5. An empty or
        // reversed range gives min, so Range(5, 2) is 5.
        int lowest, highest;  // expected bounds of the results
        bool everyValue;      // small ranges: each value shows up in the draws
    };
    // The last row spans 4,294,967,295 values, more than an int can hold, so it fails if the width
    // is computed in int.
    const Case cases[] = {
        {0, 1, 0, 0, true},
        {0, 6, 0, 5, true},
        {-3, 3, -3, 2, true},
        {5, 5, 5, 5, true},
        {5, 2, 5, 5, true},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1, true},
        {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2, true},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1, false},
    };
    Random::Seed(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int n = 0; n < 2000; ++n) seen.insert(Random::Range(c.min, c.max));
        EXPECT_GE(*seen.begin(), c.lowest);
        EXPECT_LE(*seen.rbegin(), c.highest);
        if (c.everyValue) {
            // Widened to 64 bits before subtracting. For Range(-3, 3) this expects 2 - (-3) + 1 =
            // 6 distinct values.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::int64_t{c.highest} - c.lowest + 1));
        }
    }
}

TEST(Random, FloatRangeStaysBetweenItsEnds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.f, 1.f}, {1.f, 2.f}, {2.f, 1.f}, {-0.5f, 0.5f}, {3.f, 3.f}, {-1e30f, 1e30f}};
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        // The two start at opposite ends, so the first draw replaces both.
        float lowest = high;
        float highest = low;
        for (int n = 0; n < 5000; ++n) {
            const float value = Random::Range(c.a, c.b);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_GE(lowest, low);
        EXPECT_LE(highest, high);
        // The draws spread over the whole range.
        EXPECT_LE(lowest, low + (high - low) * 0.01f);
        // For Range(2, 1) the largest draw must reach 1.99; for Range(3, 3) the margin is zero and
        // the value must be exactly 3.
        EXPECT_GE(highest, high - (high - low) * 0.01f);
    }
}

TEST(Random, ValueCoversZeroToOne) {
    Random::Seed(3);
    float lowest = 1.f, highest = 0.f, sum = 0.f;
    constexpr int kDraws = 10'000;
    for (int n = 0; n < kDraws; ++n) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        sum += value;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // The mean of 10,000 uniform draws strays by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / kDraws, 0.5f, 0.02f);
}

TEST(Random, GeneratorShufflesReproducibly) {
    std::vector<int> first(20), second(20);
    std::iota(first.begin(), first.end(), 0);
    std::iota(second.begin(), second.end(), 0);
    Random::Seed(11);
    // How std::shuffle uses the generator differs between standard libraries, so the result is
    // compared with a second shuffle and not with recorded numbers.
    std::shuffle(first.begin(), first.end(), Random::Generator());
    Random::Seed(11);
    std::shuffle(second.begin(), second.end(), Random::Generator());
    EXPECT_EQ(first, second);
    EXPECT_FALSE(std::is_sorted(first.begin(), first.end()));
}

}  // namespace
}  // namespace engine
