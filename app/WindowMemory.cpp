/*
 * Copies a window placement to and from four integer preferences. Save writes the keys that Load
 * reads, so the two must change together.
 */
#include "app/WindowMemory.h"

#include <array>
#include <string_view>

#include "engine/io/Prefs.h"

namespace {
constexpr std::string_view kX = "window_x", kY = "window_y", kWidth = "window_width",
                           kHeight = "window_height";
}  // namespace

namespace WindowMemory {

std::optional<engine::WindowPlacement> Load() {
    engine::PreferenceStore& prefs = engine::Prefs();
    // Four keys are checked before any is read, so a partly stored placement is dropped whole and
    // not filled up with defaults.
    for (const std::string_view key : std::array{kX, kY, kWidth, kHeight})
        if (!prefs.HasKey(key)) return std::nullopt;
    return engine::WindowPlacement{prefs.GetInt(kX), prefs.GetInt(kY), prefs.GetInt(kWidth),
                                   prefs.GetInt(kHeight)};
}

void Save(const engine::WindowPlacement& placement) {
    engine::PreferenceStore& prefs = engine::Prefs();
    prefs.SetInt(kX, placement.x);
    prefs.SetInt(kY, placement.y);
    prefs.SetInt(kWidth, placement.width);
    prefs.SetInt(kHeight, placement.height);
}

}  // namespace WindowMemory
