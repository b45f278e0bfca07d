/*
 * Fills the statistics page's value labels from the stored play counts and the daily record.
 * Refresh does all the writing; it runs on every enable and on the "Refresh" message, not on a
 * timer.
 */
#include "screens/records/StatsPage.h"

#include <fmt/format.h>

#include "base/NotificationCenter.h"
#include "content/DailyRecord.h"
#include "content/PlayStats.h"
#include "ui/MyPage.h"

StatsPage::StatsPage() {
    HandleMessage<&StatsPage::Refresh>("Refresh");
}

void StatsPage::Awake() {
    if (btn_back)
        btn_back->onClick.Add([] {
            // FRAME_HOME is posted from the callback handed to the switch, not straight from the
            // tap.
            MyPage::RootSwitchBackAnimate(
                "", [] { Singleton<NotificationCenter>::Instance().Notify(NotificationID::FRAME_HOME); });
        });
}

void StatsPage::OnEnable() {
    Refresh();
}

std::string StatsPage::Duration(int seconds) {
    if (seconds < 60) return fmt::format("{} 秒", seconds);
    // Integer division drops the remainder: 3900 seconds give 65 minutes, shown as "1 小时 5 分", and
    // 119 seconds show as "1 分".
    const int minutes = seconds / 60;
    if (minutes < 60) return fmt::format("{} 分", minutes);
    return fmt::format("{} 小时 {} 分", minutes / 60, minutes % 60);
}

void StatsPage::Refresh() {
    using Count = PlayStats::Count;
    const auto show = [](engine::Ref<engine::Label>& label, const std::string& text) {
        // A label the template left unset is skipped, and the other rows still fill.
        if (label) label->SetText(text);
    };
    show(levels_num, std::to_string(PlayStats::Get(Count::LevelsFinished)));
    show(words_num, std::to_string(PlayStats::Get(Count::WordsFound)));
    show(hints_num, std::to_string(PlayStats::Get(Count::HintsUsed)));
    show(challenge_num, std::to_string(PlayStats::Get(Count::ChallengeBoards)));
    show(streak_num, fmt::format("{} 天（最长 {} 天）", DailyRecord::CurrentStreak(CalendarDay::Today()),
                                 DailyRecord::BestStreak()));
    show(time_num, Duration(PlayStats::Get(Count::SecondsPlayed)));
}
