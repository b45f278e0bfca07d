#pragma once
// TutorialCanvasTemplate: builds the tutorial overlay: the hand, the top bar and the content panel.

#include "engine/scene/Node.h"

struct TutorialCanvasTemplate {
    // Builds the node "TutorialCanvas" below `parent` (the UI root) with its children "ui_container",
    // "top_bar" (holding "lbl_top_bar") and "widget_hand", the hand and the bar hidden. Once active, the
    // canvas becomes TutorialCanvas::instance and hides itself until enabled.
    static void Build(engine::Node& parent);
};
