/*
 * Describes how a board tile is put together and registers that recipe under Word::kPoolKey. The
 * builder adds the touch area, the shake and the stacked layers to one node, and stores each layer
 * in the Word's own fields, through which Word later resizes, shows and hides them.
 */
#include "play/round/TileTemplate.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/TemplateLibrary.h"
#include "play/round/Word.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"
#include "ui/ShakeEffect.h"

namespace {

// The template's own size; a round sizes every copy to its board's pitch.
constexpr float kSide = 120;

// Layers from the bottom: the base, the face, the selection face, the hint glow, the marker, the character.
void Build(engine::Node& root) {
    auto& tile = root.AddComponent<Word>();
    root.AddComponent<engine::BoxCollider2D>().size = {kSide, kSide, 0};
    root.AddComponent<ShakeEffect>();
    tile.bg0 = &PageBuilder::SpriteNode(root, "bg0", "tile_bg0", 0, 0, kSide, kSide,
                                        engine::Sprite::Type::Simple, 0);
    tile.bg =
        &PageBuilder::SpriteNode(root, "bg", "tile_bg", 0, 0, kSide, kSide, engine::Sprite::Type::Simple, 1);
    tile.bg3 = &PageBuilder::SpriteNode(root, "bg3", "tile_bg3", 0, 0, kSide, kSide,
                                        engine::Sprite::Type::Simple, 2);
    // Only the node is switched off; Word::selected turns it on and off with the entry.
    tile.bg3->GetNode().SetActive(false);
    tile.bg_tip = &PageBuilder::SpriteNode(root, "bg_tip", "tile_tip", 0, 0, kSide, kSide,
                                           engine::Sprite::Type::Simple, 3);
    // The hint layer stays active and is hidden by its alpha alone, so raising the alpha shows it
    // in its own colours.
    tile.bg_tip->color = {1, 1, 1, 0};
    // Word::size keeps the ratio of this width to bg's as Word::Awake recorded them. Both are
    // kSide here, so a tile sized to 90 gets a marker of 90 / 120 * 120 = 90.
    tile.bg2 = &PageBuilder::SpriteNode(root, "bg2", "tile_bg2", 0, 0, kSide, kSide,
                                        engine::Sprite::Type::Simple, 4);
    tile.bg2->GetNode().SetActive(false);
    tile.label =
        &PageBuilder::FittedText(root, "label", "", 0, 0, kSide, kSide,
                                 {.size = kSide, .color = palette::kTileInk, .bold = true, .depth = 5});
}

}  // namespace

void TileTemplate::Register() {
    engine::TemplateLibrary::Register(Word::kPoolKey, Build);
}
