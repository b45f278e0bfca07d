#pragma once
// DailyRecord: which day the daily board was last finished, and the runs of consecutive days.

#include <cstdint>
#include <optional>

#include "content/CalendarDay.h"

// Main thread only. Kept in the preference entry PrefsKey::DAILY_RECORD, written whole as the board is
// finished. A run goes on while every day has its board finished, and is broken once a whole day passes
// without one. A stored day after `today` (the clock was set back) is kept with its run. Text that cannot be
// read is set aside under a dated entry (logged) and the record starts empty.
class DailyRecord {
public:
    struct State {
        std::optional<std::int32_t> last;  // the day last finished
        std::int32_t streak = 0;           // the run of days up to `last`
        std::int32_t best = 0;
    };

    // Records the day's board as finished; a second finish on the same day changes nothing.
    static void Finish(CalendarDay today);
    static bool FinishedOn(CalendarDay day);
    // The run that is still going on `today`: finished today or yesterday; 0 once broken.
    static std::int32_t CurrentStreak(CalendarDay today);
    static std::int32_t BestStreak();

    static State Load();
};
