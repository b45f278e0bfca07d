#pragma once
// GameDemo: the game page opened straight on a round, until the screens that lead to it exist.
#include "app/demo/Demos.h"

// The pages with their dialogs and the layers above them (toast, wipe, tutorial canvas), then a round:
// a main-mode level (stage, group from 0, level from 1) or a challenge board (category and size). A round
// that cannot be made is logged and the page stays empty.
void BuildGameDemo(engine::Node& uiRoot, const DemoSettings& settings);
void BuildChallengeDemo(engine::Node& uiRoot, const DemoSettings& settings);
// The main-mode round of BuildGameDemo with the word card of `word` (its first answer word without one)
// over it, as a tap on a found word shows it.
void BuildWordDemo(engine::Node& uiRoot, const DemoSettings& settings);
