#pragma once
// EmptySlot: a board cell that holds no character (a space of a wide board) drawn as an empty slot.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Word;

// Sits on a tile's node while the tile is an empty cell: its face and character are hidden, its base
// dimmed into a slot, and its touch area off, so a drag neither enters it nor reads it as a missing
// character. Follow() is run by the game page every frame over the round's tiles: a pooled tile that
// comes back with a character gets its look and its touch area back.
class EmptySlot : public engine::Component {
public:
    static void Follow(const std::vector<engine::Ref<Word>>& tiles);

private:
    static void Apply(Word& tile, bool empty);
    bool empty_ = false;
};
