/*
 * Keeps the large-text switch as an int in the preference store and derives the scale from it at
 * each call.
 */
#include "services/ComfortSettings.h"

#include "engine/io/Prefs.h"

namespace comfort {
namespace {

constexpr const char* kLargeTextKey = "LargeText";

}  // namespace

bool LargeText() {
    return engine::Prefs().GetInt(kLargeTextKey, 0) == 1;
}

void LargeText(bool on) {
    engine::Prefs().SetInt(kLargeTextKey, on ? 1 : 0);
}

float TextScale() {
    return LargeText() ? kLargeTextScale : 1.f;
}

}  // namespace comfort
