#pragma once
// Palette: the colours of the game's one look, named after what they are for.
#include "engine/scene/Math.h"

namespace palette {
inline const engine::Color kTileInk =
    engine::Color::FromBytes(129, 121, 77);  // characters on the cream tiles
inline const engine::Color kDeepBlue = engine::Color::FromBytes(36, 76, 101);   // page grounds, open stages
inline const engine::Color kTeal = engine::Color::FromBytes(46, 185, 191);      // finished, and accents
inline const engine::Color kNight = engine::Color::FromBytes(57, 50, 81);       // locked
inline const engine::Color kGold = engine::Color::FromBytes(0xE7, 0xD7, 0x2E);  // coins and stars
inline const engine::Color kSecondary = engine::Color::FromBytes(0x87, 0x94, 0x9F);
inline const engine::Color kMist = engine::Color::FromBytes(0xC9, 0xD6, 0xDF);   // body text on dark cards
inline const engine::Color kCream = engine::Color::FromBytes(0xFB, 0xF4, 0xE2);  // light cards
inline const engine::Color kWhite{1, 1, 1, 1};
inline const engine::Color kShade{0, 0, 0, 0.45f};  // the veil behind a dialog
}  // namespace palette
