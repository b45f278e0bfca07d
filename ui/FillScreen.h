#pragma once
// FillScreen: keeps a backdrop or a veil covering the whole window, whatever its shape.

#include "engine/scene/Component.h"

// Sits on a node centred on the screen, with the widget to size, the collider that takes the taps around
// a dialog, or both. Every frame they are made at least as wide as the visible area and, with fillHeight,
// as tall; never smaller than the size they had when the node first woke.
class FillScreen : public engine::Component {
public:
    bool fillHeight = true;

protected:
    void Start() override;
    void Update() override;

private:
    float minWidth_ = 0, minHeight_ = 0;
};
