#pragma once
// DateTimeExtension: times as the phone's Java layer counts them, milliseconds since the epoch in UTC.

#include <chrono>
#include <cstdint>

namespace DateTimeExtension {

// A date and time as a clock on the wall reads it; the zone it is read in is said separately.
using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;
using UtcTime = std::chrono::sys_time<std::chrono::system_clock::duration>;

// Whole milliseconds since 1970-01-01 00:00:00 UTC, the fraction cut off (toward zero, so a time just
// before the epoch gives 0 as well).
std::int64_t getTimeInMillis(UtcTime time);
// A wall-clock reading in a zone `utcOffset` ahead of UTC (+08:00 is 8 hours).
std::int64_t getTimeInMillis(LocalTime time, std::chrono::seconds utcOffset);
// A wall-clock reading in the system's time zone, with the offset in force on that date (summer time
// included), not today's.
std::int64_t getTimeInMillis(LocalTime time);

}  // namespace DateTimeExtension
