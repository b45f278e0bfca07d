/*
 * Sets up a page with a board area and a share button, starts hand-made rounds on it and feeds
 * them tiles. Play comes first, because Tile reads the list of tiles that fills a moment after the
 * start. EnterAndJudge then hands tiles straight to the round, while Drag sends mouse frames at
 * the world points that At works out.
 */
#include "tests/play/round/RoundFixture.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/io/Utf8.h"
#include "overlays/dialogs/DialogTemplates.h"
#include "play/round/TileTemplate.h"

namespace roundtest {

std::string Board::Question() const {
    std::string question;
    for (const std::string& row : rows) question += row;
    return question;
}

Grid Board::Size() const {
    // Counts characters, not bytes: 天地天 is nine bytes of UTF-8 but three columns. There must be at
    // least one row.
    return {static_cast<int>(engine::utf8::Length(rows.front())), static_cast<int>(rows.size())};
}

Board TwinCharacterBoard() {
    return {{"天地天", "火人和", "山天水"},
            "天地天和 水天山火",
            {"0_0", "1_0", "2_0", "2_1", "2_2", "1_2", "0_2", "0_1"}};
}

RoundFixture::RoundFixture() {
    TileTemplate::Register();
    DialogTemplates::Register();
    page = rootPage->GetNode().CreateChild("GamePage");
    page->AddComponent<MyPage>();
    round = &page->AddComponent<OrderWords>();
    engine::Node& area = *page->CreateChild("wordSpace");
    area.SetLocalPosition({0, 430, 0});
    board = &area.AddComponent<engine::Sprite>();
    board->width = 700;
    board->height = 700;
    // The area hangs down from its top edge, so the collider's centre lies half of 700 below it.
    board->pivot = engine::Pivot::Top;
    auto& collider = area.AddComponent<engine::BoxCollider2D>();
    collider.size = {700, 700, 0};
    collider.center = {0, -350, 0};
    engine::Node& shareNode = *page->CreateChild("share_btn");
    shareNode.SetLocalPosition({0, -500, 0});
    share = &shareNode.AddComponent<engine::Sprite>();
    share->height = 104;
    round->wordSpace = board;
    round->shareBtn = share;
}

void RoundFixture::Play(const Board& board) {
    round->StartGame(board.Question(), board.answer, board.path, board.Size());
    // The last tile has popped in by 1.0 s; the rest is margin.
    Run(1.05);
}

Word& RoundFixture::Tile(int column, int row) const {
    // Tiles are stored row by row: column 2 of row 1 on a 3x3 board is index 5.
    return *round->allButtonList.at(static_cast<std::size_t>(row * round->grid()->x + column));
}

void RoundFixture::EnterAndJudge(const std::vector<Word*>& tiles) {
    for (Word* tile : tiles) {
        tile->selected(true);
        round->InputWord(*tile);
    }
    round->Judge();
}

engine::Vec3 RoundFixture::At(const Word& tile, float dx, float dy) const {
    const float side = tile.bg->width;
    return tile.GetNode().Parent()->TransformPoint(tile.GetNode().LocalPosition() +
                                                   engine::Vec3{dx * side, dy * side, 0});
}

void RoundFixture::Drag(const std::vector<Word*>& tiles, int movesPerStep) {
    using Kind = engine::PointerEvent::Kind;
    Frame({Mouse(Kind::Down, At(*tiles.front()))});
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        const engine::Vec3 from = At(*tiles[i - 1]);
        const engine::Vec3 to = At(*tiles[i]);
        for (int m = 1; m <= movesPerStep; ++m) {
            // With six moves f runs from 1/6 to 1, so a step's last move lands on the next tile's
            // centre.
            const float f = static_cast<float>(m) / static_cast<float>(movesPerStep);
            Frame({Mouse(Kind::Move, from + (to - from) * f)});
        }
    }
    Frame({Mouse(Kind::Up, At(*tiles.back()))});
}

}  // namespace roundtest
