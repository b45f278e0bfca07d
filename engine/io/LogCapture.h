#pragma once
// LogCapture: records the log lines written while it is alive, so tests can check what was logged.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Log.h"

namespace engine {

struct LogLine {
    LogLevel level;
    std::string text;  // as given to the Log, without time stamp or level letter
};

// Lines still go to stderr and the log file as usual. Captures may nest; each records every line
// written during its lifetime, from any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when a line of exactly this level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    std::vector<LogLine> Lines() const;

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
