#pragma once
// UIRoot: the top of the UI tree; scales the design to the screen.

#include "engine/scene/Component.h"

namespace engine {

// The UI is designed at designWidth × designHeight units. It scales with the screen's height so that
// activeHeight units always fill it; the visible width then follows the screen's aspect (wider windows
// show more of the sides). World units are design units; the origin is the centre of the screen, y up.
// The root keeps the main camera's orthographicSize at activeHeight / 2.
class UIRoot : public Component {
public:
    float designWidth = 720;
    float designHeight = 1280;
    float activeHeight = 1280;

    // The first live root; nullptr when there is none.
    static UIRoot* Current();

    // Device pixels per design unit.
    float PixelScale() const;
    // The visible area in design units.
    float VisibleWidth() const;
    float VisibleHeight() const { return activeHeight; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace engine
