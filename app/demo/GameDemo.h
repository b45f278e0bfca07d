#pragma once
// GameDemo: the game page opened straight on a round, until the screens that lead to it exist.
#include "app/demo/Demos.h"

// The pages with their dialogs and the layers above them (toast, wipe, tutorial canvas), then a round:
// a main-mode level (stage, group from 0, level from 1) or a challenge board (category and size). A round
// that cannot be made is logged and the page stays empty.
void BuildGameDemo(engine::Node& uiRoot, const DemoSettings& settings);
void BuildChallengeDemo(engine::Node& uiRoot, const DemoSettings& settings);
