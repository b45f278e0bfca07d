// The walk lays each covering path of a small board with the probability the walk's rules give it, checked
// by a chi-square test for the game's walk and for the list walk alike.
//
// The exact law: from start cell s, one attempt follows a given covering path with probability the product
// of 1/n over its steps (n: the free neighbours where the walk stands, 1 when there is one). Attempts are
// repeated from the same s until one covers the board, so given s a path's probability is its product over
// the sum of the products of every covering path from s; s is uniform over the cells.
//
// The threshold is the chi-square quantile at six standard deviations (a false failure about once in a
// billion runs, and the seeds are fixed); a walk that favours its first candidate by a few percent lands far
// above it.

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/board/FillGrid.h"
#include "engine/io/Random.h"
#include "tests/core/board/ListWalk.h"

namespace {

constexpr int kRows = 3;
constexpr int kColumns = 3;
constexpr int kCells = kRows * kColumns;
// Enough for the game's walk to show a bias of two percent; the list walk, the slow reference, gets fewer.
constexpr int kGameWalkSamples = 60000;
constexpr int kListWalkSamples = 20000;

// A walk as its board indices in order, four bits each.
using WalkCode = std::uint64_t;

WalkCode Encode(const std::vector<int>& walk) {
    WalkCode code = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) code |= static_cast<WalkCode>(walk[i]) << (4 * i);
    return code;
}

std::vector<int> Neighbours(int cell) {
    std::vector<int> neighbours;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = cell / kColumns + dx;
            const int y = cell % kColumns + dy;
            if ((dx || dy) && x >= 0 && x < kRows && y >= 0 && y < kColumns)
                neighbours.push_back(x * kColumns + y);
        }
    return neighbours;
}

// Every covering path from the walk's last cell on, with the probability that one attempt follows it.
void CoveringPaths(std::vector<int>& walk, std::uint32_t visited, double probability,
                   std::map<WalkCode, double>& paths) {
    if (walk.size() == kCells) {
        paths[Encode(walk)] = probability;
        return;
    }
    std::vector<int> free;
    for (const int neighbour : Neighbours(walk.back()))
        if (!(visited >> neighbour & 1)) free.push_back(neighbour);
    for (const int next : free) {
        walk.push_back(next);
        CoveringPaths(walk, visited | 1u << next, probability / static_cast<double>(free.size()), paths);
        walk.pop_back();
    }
}

std::map<WalkCode, double> ExactLaw() {
    std::map<WalkCode, double> law;
    for (int start = 0; start < kCells; ++start) {
        std::map<WalkCode, double> fromStart;
        std::vector<int> walk{start};
        CoveringPaths(walk, 1u << start, 1.0, fromStart);
        double success = 0;
        for (const auto& [code, probability] : fromStart) success += probability;
        for (const auto& [code, probability] : fromStart) law[code] = probability / success / kCells;
    }
    return law;
}

WalkCode GameWalk() {
    FillGrid grid(kRows, kColumns);
    grid.InitCells();
    grid.ResetCells();
    EXPECT_TRUE(grid.FillCells());
    return Encode(grid.steps);
}

WalkCode ListWalkOnce() {
    ListWalk list(kRows, kColumns);
    list.InitCells();
    list.ResetCells();
    list.FillCells();
    std::vector<int> walk;
    for (; !list.steps.empty(); list.steps.pop())
        walk.insert(walk.begin(), list.steps.top()->x * kColumns + list.steps.top()->y);
    return Encode(walk);
}

// Wilson-Hilferty: the chi-square quantile `deviations` standard deviations above the mean.
double ChiSquareQuantile(double degreesOfFreedom, double deviations) {
    const double spread = 2.0 / (9.0 * degreesOfFreedom);
    return degreesOfFreedom * std::pow(1.0 - spread + deviations * std::sqrt(spread), 3.0);
}

void ExpectFollowsTheLaw(WalkCode (*walk)(), int samples, std::uint64_t seed) {
    const std::map<WalkCode, double> law = ExactLaw();
    ASSERT_EQ(law.size(), 784u);  // the covering paths of a 3x3 board with king moves
    std::map<WalkCode, int> counts;
    engine::Random::Seed(seed);
    for (int sample = 0; sample < samples; ++sample) {
        const WalkCode code = walk();
        ASSERT_TRUE(law.count(code)) << "not a covering path: " << std::hex << code;
        ++counts[code];
    }
    double statistic = 0;
    for (const auto& [code, probability] : law) {
        const double expected = probability * samples;
        ASSERT_GE(expected, 5.0);  // every category large enough for the chi-square approximation
        const double difference = counts[code] - expected;
        statistic += difference * difference / expected;
    }
    const double degreesOfFreedom = static_cast<double>(law.size() - 1);
    EXPECT_LT(statistic, ChiSquareQuantile(degreesOfFreedom, 6.0))
        << "chi-square " << statistic << " with " << degreesOfFreedom << " degrees of freedom";
}

}  // namespace

TEST(FillGridDistribution, GameWalkFollowsTheLawOfTheWalk) {
    ExpectFollowsTheLaw(&GameWalk, kGameWalkSamples, 1234);
}

TEST(FillGridDistribution, ListWalkFollowsTheLawOfTheWalk) {
    ExpectFollowsTheLaw(&ListWalkOnce, kListWalkSamples, 5678);
}
