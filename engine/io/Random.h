#pragma once
// Random: the game's one source of random numbers, reproducible from a seed.

#include <cstdint>
#include <random>

namespace engine {

// Seeded from the clock at first use unless Seed was called before. The mapping from the generator's
// output to ranges is our own rather than the standard distributions', so a seed gives the same game with
// every standard library. Main thread only.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Returns the seed so the app can log it and a run can be replayed with --seed.
    static std::uint64_t SeedFromClock();
    static std::uint64_t CurrentSeed();

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform between the two, both ends included; either order.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float Value();

    // The engine itself, for std::shuffle and the like.
    static std::mt19937_64& Generator();
};

}  // namespace engine
