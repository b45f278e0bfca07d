#pragma once
// UIDrawer: the frame's UI pass: collects the live widgets, orders them and draws them.

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class RenderDevice;
class Widget;

struct UIDrawer {
    // The live widgets in draw order (see Widget).
    static std::vector<Widget*> Collect(const Scene& scene);
    // Draws them: each quad is transformed by its node's world transform (rotations about any axis
    // included, as an orthographic projection), mapped to device pixels by the main camera, clipped by
    // its panel's final clip rect and given the widget's final alpha.
    static void Draw(const Scene& scene, RenderDevice& device);
};

}  // namespace engine
