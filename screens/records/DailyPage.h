#pragma once
// DailyPage: the day's board: its date, category and size, whether it is done today, the streak, and the
// button that plays it.

#include <optional>

#include "content/DailyBoard.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "DailyPage" (template in RecordsTemplates), switched to from the home page. Page message
// "Refresh", and every showing, makes the day's board again (the same board all day) and shows its
// record. Playing opens the game page on it in daily mode; the completion page records the day and
// comes back here. When no board can be made the play button is hidden and the page says so.
class DailyPage : public engine::Component {
public:
    engine::Ref<engine::Label> date_txt;    // "5月17日"
    engine::Ref<engine::Label> board_txt;   // "动物 · 6x6"
    engine::Ref<engine::Label> status_txt;  // "今日已完成" or "今日未完成"
    engine::Ref<engine::Label> streak_txt;  // "连续 3 天"
    engine::Ref<engine::Label> best_txt;    // "最长 5 天"
    engine::Ref<engine::Label> play_label;  // "开始" or, once done today, "再玩一次"
    engine::Ref<engine::Button> btn_play;
    engine::Ref<engine::Button> btn_back;

    DailyPage();
    void Refresh();
    void Play();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::optional<DailyBoard> board_;
};
