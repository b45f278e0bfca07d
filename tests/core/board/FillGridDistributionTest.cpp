// The walk lays each covering walk of a small board with the probability the walk's rules give it, checked
// against the law worked out exactly, for the game's walk and for the list walk.
//
// The exact law: from start cell s, one attempt follows a given covering walk with probability the product
// of 1/n over its steps (n: the free neighbours where the walk stands). Attempts are repeated from s until
// one covers the board, so given s a walk's probability is its product over the sum of the products of
// every covering walk from s; s is uniform over the cells unless the fill is given one.
//
// The game's walk drops an attempt as soon as it cannot cover the board any more, and takes its choices
// from the generator differently, so it never agrees with the list walk draw for draw: only the law is
// shared. A rule that dropped an attempt which could still cover the board would leave out every walk
// through it; a choice that favoured a neighbour would tilt the law.
//
// Two statistics, each held to six standard deviations (a false failure about once in a billion runs, and
// the seeds are fixed):
// - chi-square over the covering walks, the least likely pooled in order of probability until each
//   category expects at least five samples;
// - the mean number of steps that take the first of two or more free neighbours, in the fill's order, which
//   a choice favouring the low candidates (the usual fault of a reduction modulo n) shifts on every step,
//   long before the chi-square sees it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/board/FillGrid.h"
#include "engine/io/Random.h"
#include "tests/core/board/ListWalk.h"

namespace {

// A walk as its board indices in order, four bits each: boards of up to 16 cells.
using WalkCode = std::uint64_t;

// gridSizeX rows and gridSizeY columns, as the generators take them; cells by board index.
class Board {
public:
    Board(int gridSizeX, int gridSizeY, std::optional<int> start = std::nullopt)
        : gridSizeX(gridSizeX), gridSizeY(gridSizeY), start(start), neighbours_(Cells()) {
        for (int cell = 0; cell < Cells(); ++cell)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = cell / gridSizeY + dx;
                    const int y = cell % gridSizeY + dy;
                    if ((dx || dy) && x >= 0 && x < gridSizeX && y >= 0 && y < gridSizeY)
                        neighbours_[cell].push_back(x * gridSizeY + y);
                }
    }

    int Cells() const { return gridSizeX * gridSizeY; }
    // In the fill's order: (x-1, y-1), (x, y-1), (x+1, y-1), (x-1, y), ...
    const std::vector<int>& Neighbours(int cell) const { return neighbours_[cell]; }

    const int gridSizeX;
    const int gridSizeY;
    const std::optional<int> start;  // drawn by the fill when not given

private:
    std::vector<std::vector<int>> neighbours_;
};

WalkCode Encode(const std::vector<int>& walk) {
    WalkCode code = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) code |= static_cast<WalkCode>(walk[i]) << (4 * i);
    return code;
}

std::vector<int> Decode(WalkCode code, int cells) {
    std::vector<int> walk;
    for (int i = 0; i < cells; ++i) walk.push_back(static_cast<int>(code >> (4 * i) & 0xF));
    return walk;
}

// The steps of `walk` that take the first of two or more free neighbours.
int FirstChoices(const Board& board, const std::vector<int>& walk) {
    std::uint32_t visited = 1u << walk[0];
    int firstChoices = 0;
    for (std::size_t k = 0; k + 1 < walk.size(); ++k) {
        int free = 0;
        int first = -1;
        for (const int neighbour : board.Neighbours(walk[k])) {
            if (visited >> neighbour & 1) continue;
            if (free++ == 0) first = neighbour;
        }
        if (free >= 2 && first == walk[k + 1]) ++firstChoices;
        visited |= 1u << walk[k + 1];
    }
    return firstChoices;
}

// Every covering walk from the walk's last cell on, with the probability that one attempt follows it.
void CoveringWalks(const Board& board, std::vector<int>& walk, std::uint32_t visited, double probability,
                   std::unordered_map<WalkCode, double>& walks) {
    if (static_cast<int>(walk.size()) == board.Cells()) {
        walks[Encode(walk)] = probability;
        return;
    }
    std::vector<int> free;
    for (const int neighbour : board.Neighbours(walk.back()))
        if (!(visited >> neighbour & 1)) free.push_back(neighbour);
    for (const int next : free) {
        walk.push_back(next);
        CoveringWalks(board, walk, visited | 1u << next, probability / static_cast<double>(free.size()),
                      walks);
        walk.pop_back();
    }
}

// Covering walk -> the probability that the fill lays it.
std::unordered_map<WalkCode, double> ExactLaw(const Board& board) {
    std::vector<int> starts;
    if (board.start) {
        starts.push_back(*board.start);
    } else {
        for (int cell = 0; cell < board.Cells(); ++cell) starts.push_back(cell);
    }
    std::unordered_map<WalkCode, double> law;
    for (const int start : starts) {
        std::unordered_map<WalkCode, double> fromStart;
        std::vector<int> walk{start};
        CoveringWalks(board, walk, 1u << start, 1.0, fromStart);
        double success = 0;
        for (const auto& [code, probability] : fromStart) success += probability;
        for (const auto& [code, probability] : fromStart)
            law[code] = probability / success / static_cast<double>(starts.size());
    }
    return law;
}

std::vector<int> GameWalk(const Board& board) {
    FillGrid grid(board.gridSizeX, board.gridSizeY);
    grid.InitCells();
    grid.ResetCells();
    EXPECT_TRUE(board.start ? grid.FillCells(*board.start / board.gridSizeY, *board.start % board.gridSizeY)
                            : grid.FillCells());
    return grid.steps;
}

std::vector<int> ListWalkOnce(const Board& board) {
    ListWalk list(board.gridSizeX, board.gridSizeY);
    list.InitCells();
    list.ResetCells();
    if (board.start) {
        list.FillCells(*board.start / board.gridSizeY, *board.start % board.gridSizeY);
    } else {
        list.FillCells();
    }
    std::vector<int> walk;
    for (; !list.steps.empty(); list.steps.pop())
        walk.insert(walk.begin(), list.steps.top()->x * board.gridSizeY + list.steps.top()->y);
    return walk;
}

// The chi-square categories for `samples` draws from `law`.
struct Categories {
    std::unordered_map<WalkCode, std::size_t> of;
    std::vector<double> expected;
};

Categories Pool(const std::unordered_map<WalkCode, double>& law, int samples) {
    constexpr double kLeastExpected = 5.0;
    std::vector<std::pair<double, WalkCode>> byProbability;
    for (const auto& [code, probability] : law) byProbability.emplace_back(probability, code);
    std::sort(byProbability.begin(), byProbability.end());
    Categories categories;
    std::vector<WalkCode> open;
    double openExpected = 0;
    for (const auto& [probability, code] : byProbability) {
        open.push_back(code);
        openExpected += probability * samples;
        if (openExpected < kLeastExpected) continue;
        for (const WalkCode member : open) categories.of[member] = categories.expected.size();
        categories.expected.push_back(openExpected);
        open.clear();
        openExpected = 0;
    }
    // Only the most likely walks can be left over; they join the last category.
    for (const WalkCode member : open) categories.of[member] = categories.expected.size() - 1;
    categories.expected.back() += openExpected;
    return categories;
}

constexpr double kDeviations = 6.0;

// Wilson-Hilferty: the chi-square quantile `deviations` standard deviations above the mean.
double ChiSquareQuantile(double degreesOfFreedom, double deviations) {
    const double spread = 2.0 / (9.0 * degreesOfFreedom);
    return degreesOfFreedom * std::pow(1.0 - spread + deviations * std::sqrt(spread), 3.0);
}

// `coveringWalks`: how many there are, which checks the enumeration itself.
void ExpectFollowsTheLaw(std::vector<int> (*walk)(const Board&), const Board& board,
                         std::size_t coveringWalks, int samples, std::uint64_t seed) {
    const std::unordered_map<WalkCode, double> law = ExactLaw(board);
    ASSERT_EQ(law.size(), coveringWalks);
    const Categories categories = Pool(law, samples);
    std::vector<int> observed(categories.expected.size());
    double firstChoices = 0;
    engine::Random::Seed(seed);
    for (int sample = 0; sample < samples; ++sample) {
        const std::vector<int> laid = walk(board);
        const auto category = categories.of.find(Encode(laid));
        ASSERT_NE(category, categories.of.end()) << "not a covering walk: " << testing::PrintToString(laid);
        ++observed[category->second];
        firstChoices += FirstChoices(board, laid);
    }

    double statistic = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double difference = observed[i] - categories.expected[i];
        statistic += difference * difference / categories.expected[i];
    }
    const double degreesOfFreedom = static_cast<double>(observed.size() - 1);
    EXPECT_LT(statistic, ChiSquareQuantile(degreesOfFreedom, kDeviations))
        << "chi-square " << statistic << " with " << degreesOfFreedom << " degrees of freedom";

    double mean = 0;
    double meanSquare = 0;
    for (const auto& [code, probability] : law) {
        const int first = FirstChoices(board, Decode(code, board.Cells()));
        mean += probability * first;
        meanSquare += probability * first * first;
    }
    const double standardError = std::sqrt((meanSquare - mean * mean) / samples);
    EXPECT_NEAR(firstChoices / samples, mean, kDeviations * standardError) << "steps to the first candidate";
}

// 3x3: every walk its own category. 4x3, whose 12 cells give the dropping of doomed attempts far more to do:
// pooled. 2x8 from row 3: a board as tall as the walk's layout, so the cells' neighbours come from their
// sets rather than from the layout's free row.
const Board kThreeByThree(3, 3);
const Board kFourByThree(3, 4);
const Board kTwoByEightFromRow3(8, 2, 3 * 2);

}  // namespace

TEST(FillGridDistribution, GameWalkFollowsTheLawOfTheWalk) {
    ExpectFollowsTheLaw(&GameWalk, kThreeByThree, 784, 60000, 1234);
    ExpectFollowsTheLaw(&GameWalk, kFourByThree, 9356, 150000, 2345);
    ExpectFollowsTheLaw(&GameWalk, kTwoByEightFromRow3, 1792, 40000, 3456);
}

// The list walk, written straight from the rules, checks the exact law and the statistics themselves.
TEST(FillGridDistribution, ListWalkFollowsTheLawOfTheWalk) {
    ExpectFollowsTheLaw(&ListWalkOnce, kThreeByThree, 784, 20000, 5678);
    ExpectFollowsTheLaw(&ListWalkOnce, kFourByThree, 9356, 10000, 6789);
}
