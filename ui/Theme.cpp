/*
 * Turns the light look's sprite names and text colours into those of the current look, and stores
 * the player's two display choices. Callers pass the light values; SpriteName and TextColour
 * return them unchanged unless Dark() is on and a dark counterpart is listed. The choice is read
 * from the preferences on each call, so nothing here has to be refreshed when it changes.
 */
#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/io/Prefs.h"
#include "ui/Palette.h"
#include "ui/Themed.h"

namespace theme {
namespace {

constexpr const char* kDarkKey = "DarkTheme";
constexpr const char* kColourSafeKey = "ColourSafe";

// Sorted, for the binary search.
constexpr std::array<std::string_view, 25> kDarkSprites = {
    "bar_bg",      "bg_game",       "board",        "btn_back",   "btn_close",  "btn_primary",
    "btn_round",   "btn_secondary", "btn_settings", "btn_share",  "btn_stats",  "cell_level",
    "cell_stage",  "dialog",        "dialog_field", "dialog_row", "frame_blue", "frame_blue_hills",
    "frame_green", "home_btn_shop", "panel_dark",   "stage_card", "stage_row",  "stage_row_press",
    "stage_track",
};

struct TextPair {
    engine::Color light, dark;
};
// The light look's ink on its light cards, and what it becomes on the dark cards.
const std::array<TextPair, 2> kTextPairs = {
    {{palette::kDeepBlue, kDarkInk}, {palette::kSecondary, kDarkNote}}};

bool Same(engine::Color a, engine::Color b) {
    // Half of one byte step, about 0.002: rounding noise still matches, while neighbouring byte
    // values, about 0.004 apart, do not. Alpha is left out, so a faded ink is still recognised.
    constexpr float kByte = 0.5f / 255;
    return std::abs(a.r - b.r) < kByte && std::abs(a.g - b.g) < kByte && std::abs(a.b - b.b) < kByte;
}

// Undoes the sRGB curve per channel, then weights the channels; black gives 0 and white 1.
double Luminance(engine::Color c) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

bool Dark() {
    return engine::Prefs().GetInt(kDarkKey, 0) == 1;
}

void Dark(bool on, engine::Scene& scene) {
    // Stored before the scene is updated, because SpriteName and TextColour read the choice back
    // from the preferences.
    engine::Prefs().SetInt(kDarkKey, on ? 1 : 0);
    Themed::ApplyAll(scene);
}

bool ColourSafe() {
    return engine::Prefs().GetInt(kColourSafeKey, 0) == 1;
}

void ColourSafe(bool on) {
    // Only stores the choice; no scene is updated here, unlike in Dark(bool, Scene&).
    engine::Prefs().SetInt(kColourSafeKey, on ? 1 : 0);
}

// Answers the same in both looks, as it does not ask Dark().
bool HasDarkText(engine::Color light) {
    return std::any_of(kTextPairs.begin(), kTextPairs.end(),
                       [light](const TextPair& pair) { return Same(pair.light, light); });
}

engine::Color TextColour(engine::Color light) {
    if (!Dark()) return light;
    // The dark ink takes the caller's alpha: kDeepBlue at alpha 0.5 becomes kDarkInk at 0.5.
    for (const TextPair& pair : kTextPairs)
        if (Same(pair.light, light)) return {pair.dark.r, pair.dark.g, pair.dark.b, light.a};
    return light;
}

// In the dark look "dialog" becomes "dialog_dark"; a name that is not listed comes back as it is.
std::string SpriteName(std::string_view light) {
    if (Dark() && std::binary_search(kDarkSprites.begin(), kDarkSprites.end(), light))
        return std::string(light) + "_dark";
    return std::string(light);
}

std::span<const std::string_view> DarkSprites() {
    return kDarkSprites;
}

double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter: white and
    // black give 1.05 / 0.05 = 21, equal colours 1. The added 0.05 also keeps the divisor above
    // zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace theme
