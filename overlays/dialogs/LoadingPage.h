#pragma once
// LoadingPage: the veil that tells the player the game is waiting, with a ring of dots turning.

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The page "LoadingPage" (template in DialogTemplates), popped up over the screen by Show and down again
// by Hide. While it is up it takes every tap, and `spinner` turns on unscaled time, so it keeps turning
// in a paused game.
class LoadingPage : public engine::Component {
public:
    static constexpr std::string_view kPageName = "LoadingPage";
    static constexpr float kDegreesPerSecond = 270;

    engine::Ref<engine::Node> spinner;

    static void Show();
    // Pops down the root page's current pop-up, which is this page unless another came up over it.
    static void Hide();

protected:
    void Update() override;
};
