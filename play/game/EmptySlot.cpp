#include "play/game/EmptySlot.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "play/round/Word.h"

namespace {
// The base of a tile, faint: a hollow in the board.
constexpr engine::Color kSlot{1, 1, 1, 0.22f};
constexpr engine::Color kBase{1, 1, 1, 1};

bool IsEmptyCell(const Word& tile) {
    return tile.text().empty() || tile.text() == " ";
}
}  // namespace

void EmptySlot::Follow(const std::vector<engine::Ref<Word>>& tiles) {
    for (const engine::Ref<Word>& ref : tiles) {
        Word* tile = ref.Get();
        if (!tile) continue;
        auto* slot = tile->GetComponent<EmptySlot>();
        const bool empty = IsEmptyCell(*tile);
        if (!slot && !empty) continue;  // a tile that never was a slot is the round's alone
        if (!slot) slot = &tile->GetNode().AddComponent<EmptySlot>();
        if (slot->empty_ != empty) Apply(*tile, empty);
        slot->empty_ = empty;
        // Kept off: a page transition that switched the page's touch areas off switches them on again.
        if (auto* area = tile->GetComponent<engine::BoxCollider2D>(); area && empty) area->SetEnabled(false);
    }
}

void EmptySlot::Apply(Word& tile, bool empty) {
    if (tile.bg) tile.bg->GetNode().SetActive(!empty);
    if (tile.label) tile.label->GetNode().SetActive(!empty);
    if (tile.bg0) tile.bg0->color = empty ? kSlot : kBase;
    if (auto* area = tile.GetComponent<engine::BoxCollider2D>()) area->SetEnabled(!empty);
}
