// Times in the phone's count: whole milliseconds since the epoch in UTC.

#include "services/DateTimeExtension.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using DateTimeExtension::getTimeInMillis;
using DateTimeExtension::LocalTime;
using DateTimeExtension::UtcTime;

// 20089 days of 86,400,000 ms each.
constexpr std::int64_t kNewYear2025 = 1735689600000;  // 2025-01-01 00:00:00 UTC

// The result is a bare clock reading with no zone attached; its instant depends on the offset
// applied later.
LocalTime Local(year_month_day day, system_clock::duration time) {
    return LocalTime{local_days{day}} + time;
}

TEST(DateTimeExtensionTest, TheFractionOfAMillisecondIsCutOff) {
    const UtcTime newYear{sys_days{2025y / 1 / 1}};
    EXPECT_EQ(getTimeInMillis(UtcTime{}), 0);
    EXPECT_EQ(getTimeInMillis(newYear), kNewYear2025);
    EXPECT_EQ(getTimeInMillis(newYear + 999us), kNewYear2025);
    EXPECT_EQ(getTimeInMillis(newYear + 1ms + 999999ns), kNewYear2025 + 1);
    // Rounding down would give -1 here, so times before the epoch tell the two ways of cutting
    // apart.
    EXPECT_EQ(getTimeInMillis(UtcTime{} - 999us), 0) << "cut toward zero";
}

TEST(DateTimeExtensionTest, AWallClockReadingIsTurnedIntoUtcByItsZonesOffset) {
    struct Case {
        const char* zone;
        seconds offset;
        LocalTime reading;
    };
    // The offset is subtracted from the reading: 05:45 in Kathmandu less 5 h 45 min is midnight
    // UTC, and 19:00 in New York less -5 h is midnight of the next day. All the readings name the
    // same instant.
    const Case cases[] = {
        {"UTC", 0s, Local(2025y / 1 / 1, 0h)},
        {"Beijing", 8h, Local(2025y / 1 / 1, 8h)},
        {"New York in winter", -5h, Local(2024y / 12 / 31, 19h)},
        {"Kathmandu", 5h + 45min, Local(2025y / 1 / 1, 5h + 45min)},
        {"Kiritimati, a day ahead", 14h, Local(2025y / 1 / 1, 14h)},
        {"Baker Island, a day behind", -12h, Local(2024y / 12 / 31, 12h)},
    };
    for (const Case& c : cases) EXPECT_EQ(getTimeInMillis(c.reading, c.offset), kNewYear2025) << c.zone;
    EXPECT_EQ(getTimeInMillis(Local(2025y / 1 / 1, 8h + 250ms + 700us), 8h), kNewYear2025 + 250);
}

// For its lifetime the system's time zone is the test's.
class SystemZone {
public:
    explicit SystemZone(const char* zone) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. An
        // empty before_ means TZ was not set, so the destructor removes it again instead of
        // leaving a value behind.
        if (const char* before = std::getenv("TZ")) before_ = before;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~SystemZone() {
        if (before_)
            setenv("TZ", before_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, possibly while another zone is in use.
    SystemZone(const SystemZone&) = delete;
    SystemZone& operator=(const SystemZone&) = delete;

private:
    std::optional<std::string> before_;
};

TEST(DateTimeExtensionTest, InTheSystemsZoneTheOffsetIsTheOneInForceOnThatDate) {
    {
        const SystemZone zone("Asia/Shanghai");
        EXPECT_EQ(getTimeInMillis(Local(2025y / 1 / 1, 8h + 1ms + 500us)), kNewYear2025 + 1);
    }
    // The block above has ended, so Shanghai is already undone. In July 08:00 plus 4 hours is noon
    // UTC; on 31 December 19:00 plus 5 hours is midnight. One fixed offset could not satisfy both.
    const SystemZone zone("America/New_York");
    const std::int64_t julyFirstNoonUtc = getTimeInMillis(UtcTime{sys_days{2025y / 7 / 1} + 12h});
    EXPECT_EQ(getTimeInMillis(Local(2025y / 7 / 1, 8h)), julyFirstNoonUtc) << "summer time: 4 hours behind";
    EXPECT_EQ(getTimeInMillis(Local(2024y / 12 / 31, 19h)), kNewYear2025) << "winter: 5 hours behind";
}

}  // namespace
