#include "services/DateTimeExtension.h"

#include <ctime>

namespace DateTimeExtension {

using std::chrono::duration_cast;
using std::chrono::floor;

std::int64_t getTimeInMillis(UtcTime time) {
    return duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::int64_t getTimeInMillis(LocalTime time, std::chrono::seconds utcOffset) {
    return getTimeInMillis(UtcTime(time.time_since_epoch() - utcOffset));
}

// The C library knows the system's zone rules: mktime reads the fields as local time and picks the
// offset in force then.
std::int64_t getTimeInMillis(LocalTime time) {
    const auto day = floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{floor<std::chrono::seconds>(time - day)};
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(clock.hours().count());
    fields.tm_min = static_cast<int>(clock.minutes().count());
    fields.tm_sec = static_cast<int>(clock.seconds().count());
    fields.tm_isdst = -1;  // let the zone rules say
    const std::time_t seconds = std::mktime(&fields);
    const auto fraction = time - floor<std::chrono::seconds>(time);
    return getTimeInMillis(UtcTime(std::chrono::seconds(seconds)) + fraction);
}

}  // namespace DateTimeExtension
