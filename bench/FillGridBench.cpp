// Cost of one board walk: the game's walk (FillGrid, 64-bit cell sets, doomed attempts given up early)
// against the plain walk over neighbour lists whose law it keeps.
//
// Each iteration is one whole fill (a generator created, its cells set up, a covering walk found), timed on
// its own, so the counters give the median and the 99th percentile of single fills; the repetitions add the
// median over runs. Both walks start from the same seed and run the same number of fills; they draw
// differently, so they lay different boards, but boards of the same law, and over many fills the
// difference is the cost of the walk alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/board/FillGrid.h"
#include "engine/io/Random.h"
#include "tests/core/board/ListWalk.h"

namespace {

constexpr std::uint64_t kSeed = 20240611;

void Fill(FillGrid& walk) {
    walk.InitCells();
    walk.ResetCells();
    if (!walk.FillCells()) std::abort();  // the benchmarked sizes are all walkable
}
void Fill(ListWalk& walk) {
    walk.InitCells();
    walk.ResetCells();
    walk.FillCells();
}

double Percentile(std::vector<double>& values, double fraction) {
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// range(0) columns, range(1) rows.
template <class Walk>
void BM_Fill(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    engine::Random::Seed(kSeed);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        Walk walk(rows, columns);  // rows first: the generator's orientation
        Fill(walk);
        benchmark::DoNotOptimize(walk.steps);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

// Fills per run, so that the slow walk spends about a second per run on each size.
void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);
}

// One output of the game's generator: what every step with a choice costs the list walk; the game's walk
// takes ten choices from one.
void BM_GeneratorOutput(benchmark::State& state) {
    engine::Random::Seed(kSeed);
    std::mt19937_64& generator = engine::Random::Generator();
    for (auto _ : state) benchmark::DoNotOptimize(generator());
}

}  // namespace

BENCHMARK(BM_GeneratorOutput);
BENCHMARK(BM_Fill<ListWalk>)->Apply(Sizes)->Args({4, 4})->Iterations(40000);
BENCHMARK(BM_Fill<FillGrid>)->Apply(Sizes)->Args({4, 4})->Iterations(40000);
BENCHMARK(BM_Fill<ListWalk>)->Apply(Sizes)->Args({5, 5})->Iterations(8000);
BENCHMARK(BM_Fill<FillGrid>)->Apply(Sizes)->Args({5, 5})->Iterations(8000);
BENCHMARK(BM_Fill<ListWalk>)->Apply(Sizes)->Args({6, 5})->Iterations(3000);
BENCHMARK(BM_Fill<FillGrid>)->Apply(Sizes)->Args({6, 5})->Iterations(3000);
BENCHMARK(BM_Fill<ListWalk>)->Apply(Sizes)->Args({6, 6})->Iterations(1000);
BENCHMARK(BM_Fill<FillGrid>)->Apply(Sizes)->Args({6, 6})->Iterations(1000);

BENCHMARK_MAIN();
