#pragma once
// Toast: a short line of text that shows for a moment near the bottom of the screen, over every page.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The node "Toast" below the UI root, made on the first Show. It fades in, holds for kHoldSeconds and
// fades out; a Show while one is up replaces its text and starts it again. Taps go through it.
class Toast : public engine::Component {
public:
    static constexpr float kHoldSeconds = 1.6f;
    // Heights of its middle, clear of the buttons: on the home page between the challenge button (its
    // bottom at -248) and the row of round buttons (their tops at -354); on the game page between the
    // strip of words found under the largest board (its bottom at -326) and the buttons below (their
    // tops at -436).
    static constexpr float kHomeY = -320, kGameY = -381;

    engine::Ref<engine::Sprite> bg;
    engine::Ref<engine::Label> label;

    // Nothing but a log line before there is a UI root to show it on.
    static void Show(std::string text, float y = kHomeY);

private:
    static Toast* Build();
    void Play(std::string text, float y);

    static inline engine::Ref<Toast> instance;
};
