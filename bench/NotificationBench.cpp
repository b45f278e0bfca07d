// Cost of a posting through the notification centre, and proof that a warm posting never allocates.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/NotificationCenter.h"

namespace {

std::atomic<std::size_t> heapAllocations{0};

}  // namespace

// Every heap allocation in this program goes through here, so a loop can count its own. Out of line:
// once inlined, GCC pairs the malloc with a sized delete and warns of a mismatched deallocation.
[[gnu::noinline]] void* operator new(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

struct BalanceWatcher {
    void OnCrystalChange(Notification& note) { total += note.GetInfo(1).AsInt() - note.GetInfo(0).AsInt(); }
    std::int64_t total = 0;
};

NotificationCenter& CenterWithThreeWatchers(std::array<BalanceWatcher, 3>& watchers) {
    Singleton<NotificationCenter>::ResetForTests();
    NotificationCenter& center = NotificationCenter::Instance();
    for (BalanceWatcher& watcher : watchers)
        center.AddListener(NotificationID::CRYSTAL_CHANGE, &watcher, &BalanceWatcher::OnCrystalChange);
    return center;
}

// Allocations made in the timed loop, per iteration; read before the counter map itself allocates.
void ReportAllocations(benchmark::State& state, std::size_t allocationsBefore) {
    const auto allocations = static_cast<double>(heapAllocations.load() - allocationsBefore);
    state.counters["allocs_per_post"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

void BM_PostTwoIntsToThreeListeners(benchmark::State& state) {
    std::array<BalanceWatcher, 3> watchers;
    NotificationCenter& center = CenterWithThreeWatchers(watchers);
    center.Notify(NotificationID::CRYSTAL_CHANGE, 0, 1);  // warms the pool and the record's info list

    std::int32_t balance = 0;
    const std::size_t allocationsBefore = heapAllocations.load();
    for (auto _ : state) {
        center.Notify(NotificationID::CRYSTAL_CHANGE, balance, balance + 1);
        ++balance;
    }
    ReportAllocations(state, allocationsBefore);
    benchmark::DoNotOptimize(watchers);
}
BENCHMARK(BM_PostTwoIntsToThreeListeners);

void BM_PostToAnIdWithoutListeners(benchmark::State& state) {
    std::array<BalanceWatcher, 3> watchers;
    NotificationCenter& center = CenterWithThreeWatchers(watchers);

    const std::size_t allocationsBefore = heapAllocations.load();
    for (auto _ : state) center.Notify(NotificationID::GAME_QUIT, 1, 2);
    ReportAllocations(state, allocationsBefore);
}
BENCHMARK(BM_PostToAnIdWithoutListeners);

}  // namespace

BENCHMARK_MAIN();
