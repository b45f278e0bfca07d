#pragma once
// AutoHint: which free hint a main-mode level gets when the player is stuck.
#include <optional>

enum class AutoHintKind {
    None,
    Hand,       // the tutorial hand traces the word
    Highlight,  // the word's tiles light up as a bought hint would
};

struct AutoHint {
    // Stage 1 draws with the hand, except on its very first level; stages 2 to 4 highlight; finished levels
    // and later stages get nothing.
    static AutoHintKind KindFor(int stageID, int subID, int index, bool finished);
    // "AUTO_HINT_DELAY_TIME" of the configuration table, in whole seconds; nullopt (logged) when the table
    // lacks a whole number there.
    static std::optional<int> DelaySeconds();
};
