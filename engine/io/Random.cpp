/*
 * Draws integers and floats from one shared 64-bit Mersenne Twister. Draws reach it through
 * SeededState, which seeds from the clock if nothing has yet, so the same seed and the same calls
 * in the same order repeat the same numbers.
 */
#include "engine/io/Random.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct RandomState {
    std::mt19937_64 engine;
    std::uint64_t seed = 0;
    bool seeded = false;
};

RandomState& State() {
    static RandomState state;
    return state;
}

RandomState& SeededState() {
    RandomState& state = State();
    if (!state.seeded) Random::SeedFromClock();
    return state;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    RandomState& state = State();
    state.engine.seed(seed);
    state.seed = seed;
    state.seeded = true;
}

std::uint64_t Random::SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    Seed(seed);
    return seed;
}

std::uint64_t Random::CurrentSeed() {
    return SeededState().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the distance between two ints can exceed an int. The check
    // above keeps span from being zero.
    const auto span = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - minInclusive);
    // Draws at or above the largest multiple of span are redrawn, so every value is equally likely.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // For span 10, kMax % 10 is 5, so the six draws from kMax - 5 up are redrawn. A call may thus
    // use up several outputs.
    const std::uint64_t limit = kMax - kMax % span;
    std::mt19937_64& engine = Generator();
    std::uint64_t draw = engine();
    while (draw >= limit) draw = engine();
    // Range(-3, 4) has span 7, so remainders 0 to 6 become -3 to 3.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    return std::lerp(min, max, Value());
}

float Random::Value() {
    // The top 24 bits: every step of a float's mantissa, with 0 and 1 both reachable exactly.
    constexpr int kBits = std::numeric_limits<float>::digits;
    // 16777215, which a float holds exactly; the shift by 40 below gives at most this, hence
    // exactly 1.
    constexpr float kLargest = static_cast<float>((std::uint64_t{1} << kBits) - 1);
    return static_cast<float>(Generator()() >> (64 - kBits)) / kLargest;
}

std::mt19937_64& Random::Generator() {
    return SeededState().engine;
}

}  // namespace engine
