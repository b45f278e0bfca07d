/*
 * Shows one board size as a row and starts a round of it when clicked. Init stores the level;
 * OnClick hands it to the shared ChallengeData, asks that for a board and opens the game page,
 * whose callback passes the board to the round controller. A click before Init would use the
 * default level, TWO_TWO.
 */
#include "screens/challenge/ChallengeLevelCell.h"

#include <fmt/core.h>

#include <optional>
#include <string>
#include <utility>

#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "play/round/OrderWords.h"
#include "ui/MyPage.h"

void ChallengeLevelCell::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add([this] { OnClick(); });
    else
        engine::Log::Error("ChallengeLevelCell: row \"{}\" has no Button; it cannot be chosen",
                           GetNode().Name());
}

void ChallengeLevelCell::Init(CHALLENGE_LEVEL shown) {
    level = shown;
    const std::string desc(ChallengeData::level_desc(shown));
    if (label) label->SetText(desc);
    // The label text is also the sprite's suffix, "4x3" giving "challenge_board_4x3", so the two
    // must change together.
    if (icon) icon->spriteName = "challenge_board_" + desc;
    const Grid& board = ChallengeData::level_size(shown);
    if (lbl_cells) lbl_cells->SetText(fmt::format("{} 格", board.x * board.y));
}

void ChallengeLevelCell::OnClick() {
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    // GetGameData takes no level, so it has to be set first.
    challenge.SetGameLevel(level);
    std::optional<ChallengeGameData> board = challenge.GetGameData();
    if (!board) {
        engine::Log::Error("ChallengeLevelCell: no {} board of '{}' could be made; the size list stays",
                           ChallengeData::level_desc(level), challenge.game_category());
        return;
    }
    // The board is moved into the callback, which may run after this method's local is gone. The
    // controller is looked up only there, once the page has been switched.
    MyPage::RootCmd(CmdType::SwitchToAnimate, "GamePage", [board = std::move(*board)] {
        if (!OrderWords::instance) {
            engine::Log::Error(
                "ChallengeLevelCell: the game page has no round controller; the board is not played");
            return;
        }
        OrderWords::instance->StartGame(board.question, board.answer, board.path, board.grid);
    });
}
