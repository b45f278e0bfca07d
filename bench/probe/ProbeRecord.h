#pragma once
// ProbeRecord: what frame_probe writes for every presented frame, and when the benchmark asks (SIGUSR1).

#include <cstdint>

namespace tallyfern_bench {

// The engine's counters by slot, as engine/render/ProbeHook.h numbers them (frame_bench checks the count).
constexpr int kEngineCounters = 5;

struct ProbeRecord {
    std::uint64_t asked;        // 1 for a record the benchmark asked for, 0 for a present
    std::uint64_t wallNs;       // CLOCK_MONOTONIC just after the present returned (or when asked)
    std::uint64_t cpuNs;        // the process's CPU time, every thread's, at that moment
    std::uint64_t allocations;  // heap allocations made so far by the whole process
    // The engine's counters so far, by slot; 0 in a program that publishes none.
    std::uint64_t counters[kEngineCounters];
};

}  // namespace tallyfern_bench
