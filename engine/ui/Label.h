#pragma once
// Label: a widget that shows a text with colour markup, rasterised at the screen's own pixel size.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Widget.h"

namespace engine {

// How the text meets the widget's width × height.
enum class LabelOverflow {
    ShrinkContent,  // wraps to the width; sets the text smaller until it fits the rectangle and maxLineCount
    ClampContent,   // wraps to the width; drops the lines that do not fit the height or maxLineCount
    ResizeFreely,   // no wrapping; width and height become the text's size
    ResizeHeight,   // wraps to the width; height becomes the text's
};

enum class LabelEffect { None, Shadow };

// A size in local units.
struct Extent {
    float width = 0, height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

// Settings are in local (design) units. Lines are aligned within the width; the block of lines sits at
// the top, middle or bottom of the height as the pivot's row says. Glyphs are white tinted by `color`;
// markup colours replace white and are tinted as well. The text is rasterised at fontSize × the UI
// root's pixel scale, so it is sharp at any window size, and again only when the text, a setting, the
// scale or the device's textures change: a steady frame neither allocates nor rasterises. A copied
// label lays out and rasterises afresh.
class Label : public Widget {
public:
    float fontSize = 32;
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    LabelOverflow overflow = LabelOverflow::ShrinkContent;
    int maxLineCount = 0;  // 0: any number of lines
    float spacingY = 0;    // between lines
    LabelEffect effect = LabelEffect::None;
    Color effectColor{0, 0, 0, 1};
    float effectDistance = 1;  // the shadow's offset, to the right and down

    const std::string& text() const { return text_; }
    // Under the resizing overflows, width and height follow at once.
    void SetText(std::string text);
    // The text without markup, as it reads on screen.
    const std::string& plainText() const { return plainText_; }
    // The size of the text as drawn, in local units; measured without a device.
    Extent printedSize() const;
    // Lays the text out for the current settings and, under the resizing overflows, sets width and
    // height to fit. SetText and Fill do this themselves: call it only to read the size right after
    // changing a setting.
    void UpdateLayout();

    void Fill(DrawList& list, RenderDevice* device) override;
    // Lays the text out and makes its texture now, as Fill would, so the frame that first shows it has
    // neither to do.
    void Prepare(RenderDevice& device);

private:
    // The settings that change the layout; those the overflow ignores stay zero.
    struct Inputs {
        std::uint64_t textVersion = 0;
        float pixelScale = 0;
        float fontSize = 0;
        bool bold = false;
        TextAlignment alignment = TextAlignment::Left;
        LabelOverflow overflow = LabelOverflow::ShrinkContent;
        int maxLineCount = 0;
        float spacingY = 0;
        float width = 0, height = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Fitted {
        TextStyle style;
        Extent size;  // local units
    };
    struct TextureKey {
        std::uint64_t textVersion = 0;
        TextStyle style;
        std::uint64_t generation = 0;
        friend bool operator==(const TextureKey&, const TextureKey&) = default;
    };
    // What was laid out and rasterised last. Copies start empty.
    struct Built {
        Built() = default;
        Built(const Built&) : Built() {}
        Built& operator=(const Built&) = delete;

        std::optional<Inputs> inputs;
        Fitted fitted;
        std::optional<TextureKey> textureKey;
        std::unique_ptr<Texture> texture;  // null when there is nothing to draw
    };

    static float PixelScale();
    Inputs CurrentInputs() const;
    const Fitted& Fit() const;
    Fitted Measure(const Inputs& inputs) const;
    // The texture of the text as laid out; false when there is nothing to draw.
    bool MakeTexture(RenderDevice& device);
    void AddQuads(DrawList& list) const;

    std::string text_;
    std::string plainText_;
    std::uint64_t textVersion_ = 0;
    mutable Built built_;
};

}  // namespace engine
