/*
 * Caches one DailyBoard for the current date and shows it beside the figures from DailyRecord.
 * Refresh does both, on each enable and on its page message. Play hands the cached board's game to
 * OrderWords from the callback of the switch to GamePage.
 */
#include "screens/records/DailyPage.h"

#include <fmt/format.h>

#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DailyRecord.h"
#include "content/DataCenter.h"
#include "engine/io/Log.h"
#include "play/round/OrderWords.h"
#include "ui/MyPage.h"

DailyPage::DailyPage() {
    HandleMessage<&DailyPage::Refresh>("Refresh");
}

void DailyPage::Awake() {
    if (btn_play) btn_play->onClick.Add([this] { Play(); });
    if (btn_back)
        btn_back->onClick.Add([] {
            MyPage::RootSwitchBackAnimate(
                "", [] { Singleton<NotificationCenter>::Instance().Notify(NotificationID::FRAME_HOME); });
        });
}

void DailyPage::OnEnable() {
    Refresh();
}

void DailyPage::Refresh() {
    const CalendarDay today = CalendarDay::Today();
    ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    if (challenge.categorys_words().empty()) challenge.LoadData();
    // Made anew only when there is no board or the date has changed, as when the page is refreshed
    // after midnight, so repeated refreshes on one day are cheap. If no board came out, the next
    // Refresh tries again.
    if (!board_ || board_->day != today) board_ = DailyBoard::Make(today, challenge.categorys_words());
    const bool done = DailyRecord::FinishedOn(today);
    if (date_txt) date_txt->SetText(today.Chinese());
    if (board_txt)
        board_txt->SetText(
            board_ ? fmt::format("{} · {}", board_->category, ChallengeData::level_desc(board_->level))
                   : "今天的棋盘没能生成");
    if (status_txt) status_txt->SetText(done ? "今日已完成" : "今日未完成");
    if (streak_txt) streak_txt->SetText(fmt::format("连续 {} 天", DailyRecord::CurrentStreak(today)));
    if (best_txt) best_txt->SetText(fmt::format("最长 {} 天", DailyRecord::BestStreak()));
    if (play_label) play_label->SetText(done ? "再玩一次" : "开始");
    if (btn_play) btn_play->GetNode().SetActive(board_.has_value());
}

void DailyPage::Play() {
    if (!board_) return;
    // Set before the switch is requested, so the mode is already daily when the callback starts
    // the round.
    DataCenter::current_game_type = GAME_TYPE::DAILY;
    // The callback holds its own copy of the game, so a Refresh that replaces board_ in the
    // meantime cannot alter the round.
    MyPage::RootCmd(CmdType::SwitchToAnimate, "GamePage", [game = board_->game] {
        if (!OrderWords::instance) {
            engine::Log::Error(
                "DailyPage: the game page has no round controller; the day's board is not played");
            return;
        }
        OrderWords::instance->StartGame(game.question, game.answer, game.path, game.grid);
    });
}
