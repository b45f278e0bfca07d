#pragma once
// Widget: the base of everything the UI draws: a sized, coloured rectangle on its node.

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/ColorTarget.h"
#include "engine/ui/DrawList.h"

namespace engine {

class RenderDevice;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Draw order: panels by their depth, then within a panel widgets by depth, ties in scene order. A widget's
// final alpha is its own alpha times the alpha of every widget and panel above it in the tree, so fading
// a parent fades everything below it.
class Widget : public Component, public ColorTarget {
public:
    float width = 100;  // local units
    float height = 100;
    int depth = 0;
    Color color;
    Pivot pivot = Pivot::Center;

    Color TintColor() const override { return color; }
    void SetTintColor(Color c) override { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    // Own alpha times every ancestor widget's and panel's alpha (and that of a panel on its own node).
    float FinalAlpha() const { return color.a * InheritedAlpha(); }
    // FinalAlpha without the widget's own alpha: what the drawer multiplies its quads' alpha by.
    float InheritedAlpha() const;
    // The widget's rectangle in local units, placed by its pivot.
    Rect LocalRect() const;
    // The bounding box of the widget in world units.
    Rect WorldRect() const { return WorldBounds(GetNode(), LocalRect()); }
    // The bounding box in world units of a rectangle in the node's local units.
    static Rect WorldBounds(const Node& node, const Rect& local);

    // Offsets of a widget's edges from another widget's edges, in world units; positive is right or up.
    struct EdgeOffsets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    // Resizes and moves the widget once so that its edges lie at the target's edges moved by `offsets`
    // (left 0, bottom -704, right 0, top 0: as wide as the target, reaching 704 below it). For widgets
    // that are neither rotated nor turned over; the pivot keeps its meaning.
    void AnchorTo(const Widget& target, EdgeOffsets offsets);

    // Adds the widget's quads (local units); the base widget adds none. `device` makes textures; it is
    // null in runs without a renderer, where widgets add nothing that needs one. Called while drawing,
    // only for live widgets that are visible (final alpha above 0, not clipped away entirely).
    virtual void Fill(DrawList& list, RenderDevice* device);
};

}  // namespace engine
