#pragma once
// Sprite: a widget that draws a named sprite, whole or nine-sliced, tinted by its colour.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Widget.h"

namespace engine {

class Camera;
class Node;

// The picture comes from the shared SpriteAtlas, rasterised for the device pixels it covers (the main
// camera's pixels per unit times the node's world scale), so it stays sharp at any window size. Simple
// sprites are rasterised at the widget's size; sliced ones at their own size, their border bands kept at
// that size (shrunk in proportion when the widget is smaller than its borders) and the rest stretched. Fill
// asks the atlas again only when the name, the pixel size, the greyed flag or the device's texture generation
// changed. Scales that are not 1 snap to steps of a quarter octave, so a popping or pulsing sprite needs only
// a few rasters. A sprite that is one flat colour over its box is drawn as a plain fill of it, with no
// texture at all. A simple sprite wider than the screen is rasterised for the columns on the screen only
// (see ColumnsOnScreen).
class Sprite : public Widget {
public:
    enum class Type { Simple, Sliced };
    enum class Flip { None, Horizontal, Vertical, Both };

    std::string spriteName;
    Type type = Type::Simple;  // Sliced draws as Simple when the sprite declares no border
    Flip flip = Flip::None;
    bool greyed = false;  // drawn from a desaturated copy, for disabled looks; the tint still applies

    // Sets width and height to the sprite's own size; false, leaving them alone, when it is unknown.
    bool MakePixelPerfect();
    // The sprite's own size and border; nullptr when it is unknown.
    const SpriteInfo* Info() const;

    void Fill(DrawList& list, RenderDevice* device) override;

    // The shares of its size a sprite growing from `smallest` of it to all of it is drawn at (Fill snaps a
    // moving scale to steps), smallest first, 1 last.
    static std::vector<float> GrowthSteps(float smallest);
    // Makes ahead, on this thread, the texture Fill will draw the sprite with at `factor` of its node's
    // scale as it is now, so the frame that shows it finds it made. The pixels made: 0 when it was made
    // already or needs none (a flat sprite). A wide sprite is made whole.
    std::int64_t Prepare(RenderDevice& device, float factor = 1);

    // Says that the sprite is about to move sideways (its page slides in or out): it is rasterised whole
    // from now on, instead of for the screen's columns first and whole again on the next frame.
    void ExpectSideways();
    // The same for every sprite of the subtree, inactive ones included.
    static void ExpectSideways(Node& subtree);

private:
    // Columns [first, last) of the whole raster.
    struct Columns {
        int first = 0, last = 0;
        friend bool operator==(const Columns&, const Columns&) = default;
    };
    std::optional<Columns> ColumnsOnScreen(const Camera& camera, const RenderDevice& device,
                                           const Rect& bounds, float pixelsPerUnitX);
    void LoadInfo();                    // the sprite's size and border, again when the name changed
    std::optional<Color> FlatColour();  // for a sprite that is one flat colour over its box
    void Refresh(RenderDevice& device, float pixelsPerUnitX, float pixelsPerUnitY,
                 std::optional<Columns> columns);
    void PrefetchAhead(float pixelsPerUnit, float scaleX, float scaleY);
    void AddQuad(DrawList& list, const Rect& bounds, Rect rect, UvRect uv) const;
    void AddSliced(DrawList& list, const Rect& bounds) const;

    // What the texture was made for; shared, so a copied sprite reuses it.
    std::string drawnName_;
    bool known_ = false;
    SpriteInfo info_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool drawnGreyed_ = false;
    std::optional<Columns> drawnColumns_;
    bool movedSideways_ = false;
    int lastScreenWidth_ = 0;
    std::optional<float> lastScreenLeft_;
    bool flatChecked_ = false;
    bool flatGreyed_ = false;
    std::optional<Color> flatColour_;
    float lastScaleX_ = 0, lastScaleY_ = 0;  // snapped, as last drawn
    std::uint64_t generation_ = 0;
    std::shared_ptr<const Texture> texture_;
};

}  // namespace engine
