/*
 * Runs a child program with the probe library preloaded and turns what it leaves behind into
 * figures. Each run picks a record file name, notes the start time, spawns the child with that
 * name in its environment, reaps it, and only then reads and deletes the file. RunToEnd does this
 * in one call, while RunningChild keeps the child alive between its constructor and Stop so that
 * it can be sampled meanwhile. The remaining functions work on plain data: percentiles of a
 * sample, and the board cells parsed from a game log.
 */
#include "bench/ChildRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tallyfern_bench {
namespace fs = std::filesystem;

namespace {

std::uint64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// The process id keeps benchmarks running side by side apart, and the counter keeps the runs
// within one process apart.
fs::path RecordFile() {
    static int next = 0;
    return fs::temp_directory_path() /
           ("tallyfern-probe-" + std::to_string(getpid()) + "-" + std::to_string(next++) + ".bin");
}

// The presents' records into `frames`, the asked-for ones into `asked`.
void ReadRecords(const fs::path& file, ChildResult& result) {
    std::ifstream in(file, std::ios::binary);
    ProbeRecord record{};
    // A record cut short at the end of the file fails the read and is dropped. A file that was
    // never created gives no records at all.
    while (in.read(reinterpret_cast<char*>(&record), sizeof record))
        (record.asked ? result.asked : result.frames).push_back(record);
    // The error code overload keeps a missing file from throwing.
    std::error_code ignored;
    fs::remove(file, ignored);
}

pid_t Spawn(const BuildPrograms& build, const fs::path& program, const ChildOptions& options,
            const fs::path& records) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment;
    // An inherited LD_PRELOAD is left out, so the entry added below is not a second one of the
    // same name.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0) environment.emplace_back(*entry);
    environment.push_back("LD_PRELOAD=" + build.probe.string());
    environment.push_back("TALLYFERN_PROBE_FILE=" + records.string());
    if (options.windowSize) environment.push_back("TALLYFERN_PROBE_WINDOW=" + *options.windowSize);
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    // The pointers lead into the strings themselves, hence the reference parameter: both vectors
    // must stay alive and unchanged until posix_spawn returns. The closing null ends the list, as
    // argv and envp require.
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(words), envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno, so any nonzero value becomes
    // -1, which callers test with pid > 0.
    return spawned == 0 ? child : -1;
}

void Reap(pid_t child, ChildResult& result) {
    int status = 0;
    rusage usage{};
    // On failure the result keeps its defaults, and endNs staying 0 is how ExitMs knows that no
    // end was seen. wait4 gives the usage of this child, not a total over all children run so far.
    if (wait4(child, &status, 0, &usage) != child) return;
    result.endNs = MonotonicNs();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024;  // Linux reports kilobytes
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

BuildPrograms FindBuildPrograms(int argc, char** argv) {
    // From build/release/bench/frame_bench this gives build/release/bench, so the game is looked
    // for at build/release/app/tallyfern, whatever the working directory.
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    BuildPrograms build{here.parent_path() / "app" / "tallyfern", here / "reference_sdl",
                        here / "libframe_probe.so"};
    // Stopping one short of the end guarantees a value after --game; when the option is repeated,
    // the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--game") build.game = fs::absolute(argv[i + 1]);
    return build;
}

std::optional<double> ChildResult::FirstFrameMs() const {
    if (frames.empty()) return std::nullopt;
    return static_cast<double>(frames.front().wallNs - startNs) / 1e6;
}

std::optional<double> ChildResult::ExitMs() const {
    // Without the endNs test, the unsigned subtraction would wrap round to a huge time.
    if (frames.empty() || endNs == 0) return std::nullopt;
    return static_cast<double>(endNs - frames.back().wallNs) / 1e6;
}

ChildResult RunToEnd(const BuildPrograms& build, const fs::path& program, const ChildOptions& options) {
    ChildResult result;
    const fs::path records = RecordFile();
    result.startNs = MonotonicNs();
    const pid_t child = Spawn(build, program, options, records);
    if (child > 0) Reap(child, result);
    ReadRecords(records, result);
    return result;
}

RunningChild::RunningChild(const BuildPrograms& build, const fs::path& program, const ChildOptions& options)
    : records_(RecordFile()) {
    result_.startNs = MonotonicNs();
    pid_ = Spawn(build, program, options, records_);
}

RunningChild::~RunningChild() {
    // Stopping here also reaps the child and removes its record file when the owner never called
    // Stop.
    if (pid_ > 0) Stop();
}

double RunningChild::CpuSeconds() const {
    std::istringstream stat(ReadFile("/proc/" + std::to_string(pid_) + "/stat"));
    std::string field;
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    std::getline(stat, field, ')');
    long long ticks = 0;
    // What follows the parenthesis starts at field 3, the process state, so the index matches the
    // numbering of proc's stat fields.
    for (int index = 3; stat >> field; ++index)
        if (index == 14 || index == 15) ticks += std::stoll(field);  // utime, stime
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void RunningChild::AskForRecord() const {
    if (pid_ > 0) kill(pid_, SIGUSR1);
}

ChildResult RunningChild::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        Reap(pid_, result_);
        // Clearing the id makes a second Stop return the stored result, without signalling an id
        // the system may have reused or reading the records twice.
        pid_ = -1;
        ReadRecords(records_, result_);
    }
    return result_;
}

Spread SpreadOf(std::vector<double> values) {
    Spread spread;
    spread.count = values.size();
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    const auto rank = [&](double fraction) {
        // With 10 values, 0.5 gives rank 5, the fifth smallest, and 0.99 gives ceil(9.9) = 10, the
        // largest. An even count thus takes the lower middle value, with no averaging.
        const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(index, 1, values.size()) - 1];
    };
    spread.median = rank(0.5);
    spread.p99 = rank(0.99);
    spread.max = values.back();
    spread.min = values.front();
    return spread;
}

std::vector<std::vector<int>> WordCellsFromLog(const std::string& log, int columns) {
    const auto line = [&](const std::string& prefix) {
        // Searching from the end picks the latest round when the log holds several.
        const std::size_t at = log.rfind(prefix);
        if (at == std::string::npos) return std::string();
        const std::size_t from = at + prefix.size();
        return log.substr(from, log.find('\n', from) - from);
    };
    std::string answer = line("I answer (");
    // Left in place, it would count as one more character of the last word and claim a cell too
    // many.
    if (!answer.empty()) answer.pop_back();  // the closing parenthesis
    std::vector<int> path;
    std::istringstream cells(line("I path = "));
    for (std::string key; cells >> key;) {
        const std::size_t underscore = key.find('_');
        // A key is column_row: with 8 columns, 3_2 becomes 2 * 8 + 3 = 19.
        path.push_back(std::stoi(key.substr(underscore + 1)) * columns +
                       std::stoi(key.substr(0, underscore)));
    }
    std::vector<std::vector<int>> words;
    std::size_t next = 0;
    std::istringstream answers(answer);
    for (std::string word; answers >> word;) {
        // Characters of the word: UTF-8 lead bytes.
        const auto length = static_cast<std::size_t>(std::count_if(
            word.begin(), word.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        // Words take consecutive stretches of the path, so 动物 uses the next two cells. A path too
        // short for the words yields an empty result rather than a partial one; FrameBench treats
        // that as no round found.
        if (next + length > path.size()) return {};
        words.emplace_back(path.begin() + static_cast<long>(next),
                           path.begin() + static_cast<long>(next + length));
        next += length;
    }
    return words;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace tallyfern_bench
