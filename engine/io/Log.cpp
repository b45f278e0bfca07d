/*
 * Sends each log line, stamped with the local time and a level letter, to stderr, to a file if one
 * is open, and to the attached captures. Write filters by level and builds the line before taking
 * the lock, then delivers it to the outputs under that one lock. Opening, closing, attaching and
 * detaching take the same lock, so the outputs cannot change halfway through a line.
 */
#include "engine/io/Log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/chrono.h>

#include "engine/io/LogCapture.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // guards everything below; taken once per line
    std::FILE* file = nullptr;
    std::vector<LogCapture*> captures;  // observed: each capture detaches itself before it dies
};

// Never destroyed, so lines logged from other static destructors at exit still have somewhere to go.
LogState& State() {
    static auto* state = new LogState;
    return *state;
}

// Kept outside the mutex, so a dropped line costs one atomic read and no lock.
std::atomic<LogLevel> minimumLevel{LogLevel::Debug};

std::string FormatLine(LogLevel level, std::string_view text) {
    const auto now = std::chrono::system_clock::now();
    // The remainder keeps the part within the second: 12,345 ms since the epoch gives 345, and 7
    // prints as 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::tm local = fmt::localtime(std::chrono::system_clock::to_time_t(now));
    return fmt::format("{:%H:%M:%S}.{:03} {} {}\n", local, millis, Log::LevelLetter(level), text);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level < MinimumLevel()) return;
    const std::string line = FormatLine(level, text);

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (state.file) {
        std::fwrite(line.data(), 1, line.size(), state.file);
        std::fflush(state.file);
    }
    // Runs with the mutex held, which is not recursive: a Record that logged would deadlock.
    for (LogCapture* capture : state.captures) capture->Record(level, text);
}

bool Log::OpenFile(const std::filesystem::path& file) {
    // From here until the new file is installed, messages reach only stderr and the captures.
    CloseFile();
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);

    if (std::filesystem::is_regular_file(file, error)) {
        std::filesystem::path previous = file;
        // Appends to the name itself: "game.log" becomes "game.log.1".
        previous += ".1";
        std::filesystem::rename(file, previous, error);
        if (error) {
            Warning("Could not keep the previous log {} as {}: {}; appending to it instead", file.string(),
                    previous.string(), error.message());
        }
    }

    // Append, so that a previous log that could not be moved aside is not overwritten.
    std::FILE* opened = std::fopen(file.c_str(), "a");
    if (!opened) {
        Error("Could not open the log file {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    LogState& state = State();
    // Locked only now, because Warning and Error above take this same mutex through Write.
    std::lock_guard lock(state.mutex);
    state.file = opened;
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

void Log::SetMinimumLevel(LogLevel level) {
    minimumLevel = level;
}

LogLevel Log::MinimumLevel() {
    return minimumLevel;
}

char Log::LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

void Log::Attach(LogCapture& capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(&capture);
}

void Log::Detach(LogCapture& capture) {
    LogState& state = State();
    // Waits for a Write in progress, so once Detach returns no thread is still recording into this
    // capture.
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, &capture);
}

}  // namespace engine
