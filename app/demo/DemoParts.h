#pragma once
// DemoParts: the palette and the small node builders the demo pages share.

#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Sprite.h"

namespace demo {

// The palette the look and feel names.
inline const engine::Color kInk = engine::Color::FromBytes(129, 121, 77);  // tile text
inline const engine::Color kDeepBlue = engine::Color::FromBytes(36, 76, 101);
inline const engine::Color kTeal = engine::Color::FromBytes(46, 185, 191);
inline const engine::Color kSecondary = engine::Color::FromBytes(0x87, 0x94, 0x9F);
inline const engine::Color kMist = engine::Color::FromBytes(0xC9, 0xD6, 0xDF);  // body text on dark cards
inline const engine::Color kWhite{1, 1, 1, 1};

// A new child at (x, y) in the parent's units.
engine::Node& Child(engine::Node& parent, std::string name, float x, float y);
engine::Sprite& AddSprite(engine::Node& node, std::string_view sprite, float width, float height,
                          engine::Sprite::Type type = engine::Sprite::Type::Simple);
}  // namespace demo
