#include "play/round/BoardKeys.h"

#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "ui/BackKey.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Theme.h"

namespace {

constexpr float kRingSpread = 1.1f;  // of the tile's side: the ring sits just outside the tile

}  // namespace

void BoardKeys::Awake() {
    round_ = OrderWords::instance;
    if (!round_) {
        engine::Log::Error("BoardKeys: no round controller to play; the keyboard does nothing on the board");
        return;
    }
    // The ring is made hidden with the round's board, and waits there for the first key.
    round_->onGameStart.Add([this] {
        focus_ = -1;
        if (!ring_ && round_->wordSpace)
            ring_ = &PageBuilder::SpriteNode(round_->wordSpace->GetNode(), "focus_ring", "tile_focus", 0, 0,
                                             0, 0, engine::Sprite::Type::Simple, kDepth);
        // The colour-safe ring is corner brackets in black and white, unlike any tile's face or outline.
        if (ring_) ring_->spriteName = theme::ColourSafe() ? "tile_focus_safe" : "tile_focus";
        PlaceRing();
    });
}

void BoardKeys::Update() {
    using engine::Input;
    using engine::Key;
    if (!Listening()) {
        PlaceRing();
        return;
    }
    // Esc is noticed for the page on top by whatever runs first in the frame; the word takes it either way.
    if (!round_->inputButtonList.empty()) {
        BackKey::NoticePress(GetScene());
        if (BackKey::TakePressFor(GetNode())) round_->ResetInput();
    }
    if (Input::GetKeyDown(Key::Left)) Move(-1, 0);
    if (Input::GetKeyDown(Key::Right)) Move(1, 0);
    if (Input::GetKeyDown(Key::Up)) Move(0, -1);
    if (Input::GetKeyDown(Key::Down)) Move(0, 1);
    if (Input::GetKeyDown(Key::Backspace)) round_->RemoveLastInput();
    if (Input::GetKeyDown(Key::Space)) Press(false);
    if (Input::GetKeyDown(Key::Enter)) Press(true);
    PlaceRing();
}

bool BoardKeys::Listening() const {
    if (!round_ || !round_->rules || round_->allButtonList.empty()) return false;
    if (engine::Input::GetMouseButton(0) || engine::Input::TouchCount() > 0) return false;
    const MyPage* root = MyPage::root.Get();
    return root && !root->currentPopup && root->currentPage && &root->currentPage->GetNode() == &GetNode();
}

Word* BoardKeys::TileAt(int cell) const {
    if (!round_ || cell < 0 || cell >= static_cast<int>(round_->allButtonList.size())) return nullptr;
    return round_->allButtonList[static_cast<std::size_t>(cell)].Get();
}

// A tile the focus may rest on: not found, and not an empty cell of a wide board, which takes no input.
Word* BoardKeys::LiveTileAt(int cell) const {
    Word* tile = TileAt(cell);
    if (!tile || tile->dead() || !round_->rules || round_->rules->Character(cell) == " ") return nullptr;
    return tile;
}

void BoardKeys::Move(int dx, int dy) {
    const int columns = round_->rules->Columns();
    const int rows = round_->rules->CellCount() / columns;
    if (focus_ < 0) {
        // The first key only shows the ring, on the first live tile.
        for (int cell = 0; cell < rows * columns; ++cell)
            if (LiveTileAt(cell)) {
                focus_ = cell;
                return;
            }
        return;
    }
    // Found tiles are stepped over; at the board's edge the focus stays.
    int x = focus_ % columns + dx;
    int y = focus_ / columns + dy;
    for (; x >= 0 && x < columns && y >= 0 && y < rows; x += dx, y += dy)
        if (LiveTileAt(y * columns + x)) {
            focus_ = y * columns + x;
            return;
        }
}

void BoardKeys::Press(bool enter) {
    if (focus_ < 0) {
        Move(0, 0);
        return;
    }
    Word* tile = LiveTileAt(focus_);
    if (!tile) return;
    const std::vector<engine::Ref<Word>>& entered = round_->inputButtonList;
    if (!entered.empty() && entered.back().Get() == tile) {
        if (enter) round_->Judge();
        return;
    }
    if (tile->selected()) return;
    if (!entered.empty() && (!entered.back() || OrderWords::WordRelateIndex(*entered.back(), *tile) == 0))
        return;
    tile->EnterByKey();
}

void BoardKeys::PlaceRing() {
    const Word* tile = LiveTileAt(focus_);
    if (!ring_) return;
    if (!tile || !tile->bg) {
        ring_->GetNode().SetActive(false);
        return;
    }
    engine::Node& node = ring_->GetNode();
    node.SetActive(true);
    node.SetLocalPosition(tile->GetNode().LocalPosition());
    ring_->width = tile->bg->width * kRingSpread;
    ring_->height = tile->bg->width * kRingSpread;
}
