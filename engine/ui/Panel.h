#pragma once
// Panel: a group of widgets drawn together, with a depth of its own, an alpha and an optional clip region.

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Widgets belong to their nearest panel above them (the UI root acts as one when none is). With clipping
// on, the panel's children are drawn only inside baseClipRegion (centre x, y and size, local units)
// moved by clipOffset; nested clipping panels intersect. Scroll views move the panel's node and shift
// clipOffset the other way, so the region stays put on screen while the content moves.
class Panel : public Component {
public:
    enum class Clipping { None, Clip };

    int depth = 0;
    float alpha = 1;
    Clipping clipping = Clipping::None;
    Rect baseClipRegion{0, 0, 100, 100};  // here (x, y) is the CENTRE of the region
    Vec3 clipOffset;

    // The region in world units; for a panel without clipping, an unbounded rectangle.
    Rect WorldClipRect() const;
    // This panel's clip region intersected with those of its ancestors.
    Rect FinalClipRect() const;
    // Own alpha times the alpha of every panel and widget above it.
    float FinalAlpha() const;

    static Panel* Find(const Node& node);  // the nearest panel on the node or above it
    // The product of the alphas of the widget and the panel on `node` (either may be missing) and on each
    // of its ancestors; 1 for nullptr. What a widget or panel below `node` inherits.
    static float TreeAlpha(const Node* node);
};

}  // namespace engine
