#pragma once
// UIRoot: the top of the UI tree; scales the design to the screen.

#include "engine/scene/Component.h"

namespace engine {

// The UI is designed at designWidth × designHeight units. It scales with the screen's height so that
// ActiveHeight() units fill it: manualHeight on a screen at least as wide as the design's aspect, whose
// visible width then follows the screen's aspect (wider windows show more of the sides); more on a
// narrower screen, so that designWidth units still fit across it (taller windows show more above and
// below). World units are design units; the origin is the centre of the screen, y up. The root keeps
// the main camera's orthographicSize at ActiveHeight() / 2.
class UIRoot : public Component {
public:
    float designWidth = 720;
    float designHeight = 1280;
    float manualHeight = 1280;

    // The first live root; nullptr when there is none.
    static UIRoot* Current();

    // The screen's height in design units.
    float ActiveHeight() const;
    // Device pixels per design unit.
    float PixelScale() const;
    // The visible area in design units.
    float VisibleWidth() const;
    float VisibleHeight() const { return ActiveHeight(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace engine
