#pragma once
// Theme: the player's choice of look (light or dark, colour-safe tile states), kept in the preference store,
// and what the dark look makes of the light one's colours and sprites.
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Math.h"

namespace engine {
class Scene;
}

// Both are off unless their preference holds 1: "DarkTheme" and "ColourSafe". Pages are built in the light
// look; a Themed component on a node carries its label's colour and its sprite into the dark one, when the
// node is shown and when the theme is switched.
namespace theme {

bool Dark();
// Stores the choice and re-themes every live Themed node of `scene` at once.
void Dark(bool on, engine::Scene& scene);
bool ColourSafe();
void ColourSafe(bool on);

// The dark look's colours for the text and the surfaces of cards and lists.
inline const engine::Color kDarkCard = engine::Color::FromBytes(0x1C, 0x25, 0x2C);  // dialog_dark's face
inline const engine::Color kDarkInk = engine::Color::FromBytes(0xE3, 0xEC, 0xF1);   // was deep blue
inline const engine::Color kDarkNote = engine::Color::FromBytes(0xA7, 0xB4, 0xBE);  // was the grey-blue

// The colour a label drawn in `light` takes in the current look: itself in the light look, and in the dark
// one for the colours the light look puts on light cards.
engine::Color TextColour(engine::Color light);
// Whether the dark look has its own colour for text in `light`.
bool HasDarkText(engine::Color light);
// The sprite drawn for `light` in the current look: "<light>_dark" in the dark look when it has one.
std::string SpriteName(std::string_view light);
// The sprites with a dark variant "<name>_dark" in the assets (tools/sprites/make_dark_sprites.py makes
// them).
std::span<const std::string_view> DarkSprites();

// The contrast ratio of two opaque colours, from 1 (the same luminance) to 21 (black on white).
double Contrast(engine::Color a, engine::Color b);

}  // namespace theme
