#pragma once
// ComfortSettings: the player's reading comfort switches, kept in the preference store.

// Each is off unless its preference holds 1: "LargeText" (the board's characters and the game page's
// labels a quarter larger). Read when a round lays out its board, so a change shows from the next round.
namespace comfort {

inline constexpr float kLargeTextScale = 1.25f;

bool LargeText();
void LargeText(bool on);
// kLargeTextScale with large text on, else 1.
float TextScale();

}  // namespace comfort
