#pragma once
// DrawList: what a widget asks to be drawn, in its node's local units.

#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class Texture;

// Texture coordinates, 0 to 1, origin top left of the texture.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Quad {
    const Texture* texture = nullptr;  // nullptr: a flat fill of `color`; a dead texture draws nothing
    Rect rect;                         // local units, (x, y) the lower left corner
    UvRect uv;
    // Multiplied with the texture. Widgets put their colour here, own alpha included; the drawer then
    // multiplies the alpha by the widget's InheritedAlpha().
    Color color;
};

// Filled by Widget::Fill, then transformed and drawn by the UI drawer. Reused frame to frame, so a
// steady frame allocates nothing.
class DrawList {
public:
    void Add(const Quad& quad) { quads_.push_back(quad); }
    void Clear() { quads_.clear(); }
    const std::vector<Quad>& Quads() const { return quads_; }

private:
    std::vector<Quad> quads_;
};

}  // namespace engine
