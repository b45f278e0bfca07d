/*
 * Collects the lines that the Log passes on, under a mutex of its own because Record runs on
 * whichever thread logs.
 */
#include "engine/io/LogCapture.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture() {
    Log::Attach(*this);
}

LogCapture::~LogCapture() {
    // Done in the body, while lines_ and mutex_ still exist, since another thread may be recording
    // until Detach returns.
    Log::Detach(*this);
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::ranges::any_of(lines_, [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::ranges::count(lines_, level, &LogLine::level);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

}  // namespace engine
