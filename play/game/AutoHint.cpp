/*
 * Picks the free hint from the level's position and finished state alone; its delay is read
 * separately from the configuration, so neither call needs the other.
 */
#include "play/game/AutoHint.h"

#include "content/Configuration.h"

AutoHintKind AutoHint::KindFor(int stageID, int subID, int index, bool finished) {
    if (finished) return AutoHintKind::None;
    if (stageID == 1) return subID == 0 && index == 0 ? AutoHintKind::None : AutoHintKind::Hand;
    if (stageID >= 2 && stageID <= 4) return AutoHintKind::Highlight;
    return AutoHintKind::None;
}

std::optional<int> AutoHint::DelaySeconds() {
    return Data::Configuration::IntValue("AUTO_HINT_DELAY_TIME");
}
