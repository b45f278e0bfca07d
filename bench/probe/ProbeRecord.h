#pragma once
// ProbeRecord: what frame_probe writes for every presented frame.

#include <cstdint>

#include "engine/render/ProbeHook.h"

namespace tallyfern_bench {

struct ProbeRecord {
    std::uint64_t wallNs;       // CLOCK_MONOTONIC just after the present returned
    std::uint64_t cpuNs;        // the process's CPU time, every thread's, at that moment
    std::uint64_t allocations;  // heap allocations made so far by the whole process
    // The engine's counters so far, by engine::ProbeCounter slot; 0 in a program that publishes none.
    std::uint64_t counters[engine::kProbeCounters];
};

}  // namespace tallyfern_bench
