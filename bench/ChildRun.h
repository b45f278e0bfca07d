#pragma once
// ChildRun: starts a program of the build with frame_probe loaded and reads back what the probe wrote;
// and the figures the benchmarks print from it.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/probe/ProbeRecord.h"

namespace tallyfern_bench {

// The build's programs, found from the benchmark's own place: build/<preset>/bench/.
struct BuildPrograms {
    std::filesystem::path game;       // ../app/tallyfern, or --game PATH
    std::filesystem::path reference;  // reference_sdl next to the benchmark
    std::filesystem::path probe;      // libframe_probe.so next to the benchmark
};
BuildPrograms FindBuildPrograms(int argc, char** argv);

struct ChildOptions {
    std::vector<std::string> arguments;     // after the program's name
    std::vector<std::string> environment;   // NAME=VALUE, added to the benchmark's own
    std::optional<std::string> windowSize;  // "WxH": every window the child opens gets this size
};

struct ChildResult {
    int exitCode = -1;        // -1 when it could not start or was killed
    std::uint64_t startNs;    // CLOCK_MONOTONIC just before the child was started
    std::uint64_t endNs = 0;  // and once it had ended
    double peakRssMiB = 0;
    double cpuSeconds = 0;            // user and system, the child's whole life
    std::vector<ProbeRecord> frames;  // one per presented frame
    std::vector<ProbeRecord> asked;   // one per RunningChild::AskForRecord, in order

    // Milliseconds from the start to the first presented frame; nullopt when none was presented.
    std::optional<double> FirstFrameMs() const;
    // Milliseconds from the last presented frame to the end of the process.
    std::optional<double> ExitMs() const;
};

// Runs the program to its end (stdout and stderr to /dev/null).
ChildResult RunToEnd(const BuildPrograms& build, const std::filesystem::path& program,
                     const ChildOptions& options);

// A running child, for measuring a program that never ends by itself.
class RunningChild {
public:
    RunningChild(const BuildPrograms& build, const std::filesystem::path& program,
                 const ChildOptions& options);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    bool Started() const { return pid_ > 0; }
    // The child's CPU time so far (user and system, every thread), from /proc.
    double CpuSeconds() const;
    // Has the probe note a record now (SIGUSR1), whether or not the child presents anything.
    void AskForRecord() const;
    // SIGTERM, then waits; the result with the probe's records.
    ChildResult Stop();

private:
    pid_t pid_ = -1;
    ChildResult result_;
    std::filesystem::path records_;
};

// Median, 99th percentile and maximum of a sample (nearest rank); zeros for an empty one.
struct Spread {
    double median = 0, p99 = 0, max = 0, min = 0;
    std::size_t count = 0;
};
Spread SpreadOf(std::vector<double> values);

// The log's round: the cells of each answer word along the hidden path, in board order (row by row).
std::vector<std::vector<int>> WordCellsFromLog(const std::string& log, int columns);

std::string ReadFile(const std::filesystem::path& file);
bool WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace tallyfern_bench
