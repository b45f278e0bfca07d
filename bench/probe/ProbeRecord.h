#pragma once
// ProbeRecord: what frame_probe writes for every presented frame.

#include <cstdint>

namespace tallyfern_bench {

struct ProbeRecord {
    std::uint64_t wallNs;       // CLOCK_MONOTONIC just after the present returned
    std::uint64_t cpuNs;        // the process's CPU time, every thread's, at that moment
    std::uint64_t allocations;  // heap allocations made so far by the whole process
};

}  // namespace tallyfern_bench
