/*
 * Turns calendar dates into a day count and back with chrono's zone-free day arithmetic; the
 * machine's time zone matters only when the current day is read.
 */
#include "content/CalendarDay.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace {

std::chrono::year_month_day Date(CalendarDay day) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day.number}}};
}

}  // namespace

CalendarDay CalendarDay::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so May 2024 arrives as 124 and 4.
    return FromDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday));
}

CalendarDay CalendarDay::FromDate(int year, unsigned month, unsigned day) {
    // With a month of 1 to 12, a day past its end rolls over: 30 February 2024 becomes 1 March.
    const std::chrono::sys_days days{std::chrono::year{year} / std::chrono::month{month} /
                                     std::chrono::day{day}};
    return {static_cast<std::int32_t>(days.time_since_epoch().count())};
}

std::string CalendarDay::Iso() const {
    const auto date = Date(*this);
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::string CalendarDay::Chinese() const {
    const auto date = Date(*this);
    // No zero padding here, unlike Iso(), and the year is dropped.
    return fmt::format("{}月{}日", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}
