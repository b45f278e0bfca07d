#pragma once
// CalendarDay: a day of the local calendar, counted in days since 1970-01-01.

#include <cstdint>
#include <string>

struct CalendarDay {
    std::int32_t number = 0;  // days since 1970-01-01

    // The day it is now on this machine's local calendar.
    static CalendarDay Today();
    static CalendarDay FromDate(int year, unsigned month, unsigned day);

    // "2024-05-17".
    std::string Iso() const;
    // "5月17日".
    std::string Chinese() const;

    friend bool operator==(CalendarDay, CalendarDay) = default;
};
