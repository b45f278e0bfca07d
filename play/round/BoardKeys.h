#pragma once
// BoardKeys: playing the board from the keyboard, with a focus ring over the tiles.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

class OrderWords;
class Word;

// Sits on the game page beside the round controller (OrderWords::instance when it wakes), before the
// page's back key, so that its Esc is taken first. The arrows move the focus over the live tiles (a found
// tile is stepped over); Space or Enter enters the focused tile when it starts the word or neighbours its
// last tile, Enter on the last entered tile hands the word to the round's judge, as a release does;
// Backspace takes the last tile back, and Esc clears the word (only an empty word lets Esc go back). Keys
// count only while the game page is on top and no pointer is held. The ring shows from the first key of a
// round on, over the focused tile while it is live.
class BoardKeys : public engine::Component {
public:
    static constexpr int kDepth = 6;  // over the tiles' characters (5)

    // The focused cell, in board order; -1 before the round's first key.
    int Focus() const { return focus_; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool Listening() const;
    void Move(int dx, int dy);
    void Press(bool enter);
    Word* TileAt(int cell) const;
    Word* LiveTileAt(int cell) const;
    void PlaceRing();

    engine::Ref<OrderWords> round_;
    engine::Ref<engine::Sprite> ring_;
    int focus_ = -1;
};
