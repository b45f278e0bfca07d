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

    engine::Ref<engine::Sprite> bg;
    engine::Ref<engine::Label> label;

    // Nothing but a log line before there is a UI root to show it on.
    static void Show(std::string text);

private:
    static Toast* Build();
    void Play(std::string text);

    static inline engine::Ref<Toast> instance;
};
