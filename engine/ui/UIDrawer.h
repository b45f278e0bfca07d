#pragma once
// UIDrawer: the frame's UI pass: collects the live widgets, orders them and draws them.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Math.h"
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

    // Draw in two halves, for a loop that draws only frames that differ: Prepare asks every widget for its
    // quads and returns a signature of the picture they make (equal signatures, equal pictures, as long
    // as the screen was not touched otherwise); Submit then draws them. Nothing may change the scene
    // between the two.
    static std::uint64_t Prepare(const Scene& scene, RenderDevice& device);
    static void Submit(RenderDevice& device);

    // Submit for a target that keeps its picture from frame to frame: with `kept` (the target still holds
    // what the last Redraw drew) only where the quads differ from that frame's is painted with `background`
    // and drawn again, cut to that area; without it, everything is. The same pixels as clearing to
    // `background` and submitting. `layer` is what the caller draws over the picture after the redraw,
    // where that lands on the picture itself (the overlay, on a software renderer); it must then be drawn
    // again whenever what lies under it was.
    struct Layer {
        Rect area;  // device pixels
        std::uint64_t signature;
    };
    struct Redrawn {
        std::int64_t pixels;  // the area drawn again
        int rects;
        bool layerDrawn;  // the layer must be drawn (else it is still on the picture)
    };
    static Redrawn Redraw(RenderDevice& device, Color background, bool kept,
                          std::optional<Layer> layer = std::nullopt);
};

}  // namespace engine
