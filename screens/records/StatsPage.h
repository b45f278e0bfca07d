#pragma once
// StatsPage: the player's statistics, one row each: levels finished, words found, hints used, challenge
// boards finished, the daily streak (current and best) and the time played.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "StatsPage" (template in RecordsTemplates), switched to from the home page. Page message
// "Refresh", and every showing, reads the values again from the preference store.
class StatsPage : public engine::Component {
public:
    engine::Ref<engine::Label> levels_num;
    engine::Ref<engine::Label> words_num;
    engine::Ref<engine::Label> hints_num;
    engine::Ref<engine::Label> challenge_num;
    engine::Ref<engine::Label> streak_num;  // "3 天（最长 5 天）"
    engine::Ref<engine::Label> time_num;    // "1 小时 5 分"
    engine::Ref<engine::Button> btn_back;

    StatsPage();
    void Refresh();

    // "45 秒" under a minute, "12 分" under an hour, else "3 小时 5 分".
    static std::string Duration(int seconds);

protected:
    void Awake() override;
    void OnEnable() override;
};
