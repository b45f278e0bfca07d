#pragma once
// Word: one board cell, a tile with layered sprites, one character and a square touch area.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine {
class BoxCollider2D;
class UIEventListener;
}  // namespace engine

// Tiles come from the object pool under the key "Word" (the template TileTemplate registers) and feed the
// round controller: a drag entering a tile, or the controller's own touch tracking, runs the entry step;
// releasing the pointer judges the input once per live tile. Dead tiles (found words) ignore everything.
class Word : public engine::Component {
public:
    static constexpr const char* kPoolKey = "Word";

    engine::Ref<engine::Sprite> bg;      // the hit square
    engine::Ref<engine::Sprite> bg2;     // a marker, hidden in this game
    engine::Ref<engine::Sprite> bg3;     // shown while selected, and once found in the colour-safe look
    engine::Ref<engine::Sprite> bg0;     // the base, sized with the tile
    engine::Ref<engine::Sprite> bg_tip;  // the hint highlight, transparent unless hinted
    engine::Ref<engine::Label> label;

    std::int32_t originalBgWidth = 0;  // the template's widths, taken at the first activation
    std::int32_t originalBg2Width = 0;
    std::int32_t id = 0;  // index of the character in the board string
    std::int32_t x = 0;   // column, from 0 at the left
    std::int32_t y = 0;   // row, from 0 at the top

    const std::string& text() const;
    void text(std::string value);
    // Sizes every layer, the touch area and the label (its side trunc((size - 68) / 218 * 56 + 44),
    // a quarter larger with large text, at most 80 % of the tile).
    void size(int value);
    // The label and touch area at 60 % of the background's width, for a found tile that has shrunk.
    void SetScale();

    bool dead() const { return dead_; }
    // Dying deselects the tile and hides the marker first; the colour-safe look then shows the found face.
    void dead(bool value);
    bool selected() const { return selected_; }
    void selected(bool value);
    // Back to full size, as after a press ends; a found tile keeps flying off instead.
    void Rest();
    // A short sideways shake about where the tile rests, for an entry that is no word; a found tile
    // stops shaking.
    void Shake();

    // The keyboard's entry: the entry step without the finger's direction rule (the caller checks that
    // the tile neighbours the last one entered); a dead or selected tile stays as it is.
    void EnterByKey();

    // The pointer handlers; dead tiles ignore them (press still refreshes the hint display).
    void OnPress(bool pressed);
    void OnDragOver();
    void OnDragMoved();
    void OnDragOut();
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ScaleTo(float scale);
    void Enter();
    void Release();

    engine::Ref<engine::UIEventListener> listener_;
    engine::Event<engine::Node&, bool>::Token pressToken_ = 0;
    engine::Event<engine::Node&, engine::Node*>::Token overToken_ = 0, outToken_ = 0;
    engine::Event<engine::Node&>::Token clickToken_ = 0;
    bool dead_ = false;
    bool selected_ = false;
};
