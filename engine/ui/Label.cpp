#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/TextMarkup.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

// Whole pixels that fit in a length; the small allowance keeps 299.9999 from losing a pixel.
int PixelsIn(float length, float scale) {
    // A negative length gives 0, not a negative pixel count.
    return std::max(0, static_cast<int>(std::floor(length * scale + 0.01f)));
}

// Where the block of lines sits in the height: 0 top, 0.5 middle, 1 bottom.
float RowFraction(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
        case Pivot::Top:
        case Pivot::TopRight: return 0;
        case Pivot::Left:
        case Pivot::Center:
        case Pivot::Right: return 0.5f;
        case Pivot::BottomLeft:
        case Pivot::Bottom:
        case Pivot::BottomRight: return 1;
    }
    return 0.5f;
}

float ColumnFraction(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Center: return 0.5f;
        case TextAlignment::Right: return 1;
    }
    return 0.5f;
}

bool Resizes(LabelOverflow overflow) {
    return overflow == LabelOverflow::ResizeFreely || overflow == LabelOverflow::ResizeHeight;
}

}  // namespace

void Label::SetText(std::string text) {
    // Setting the same text again keeps the version, and with it the layout and the texture.
    if (text == text_) return;
    text_ = std::move(text);
    plainText_ = StripMarkup(text_);
    // The version stands in for the text in both cache keys, so a check compares a number and not
    // two strings. Every change of text_ has to raise it.
    ++textVersion_;
    if (Resizes(overflow)) UpdateLayout();
}

Extent Label::printedSize() const {
    return Fit().size;
}

// Writes only the dimensions that CurrentInputs leaves out for the same overflow. Were a written
// dimension also an input, each update would make its own layout stale.
void Label::UpdateLayout() {
    const Extent size = Fit().size;
    if (overflow == LabelOverflow::ResizeFreely) width = size.width;
    if (Resizes(overflow)) height = size.height;
}

float Label::PixelScale() {
    const UIRoot* root = UIRoot::Current();
    const float scale = root ? root->PixelScale() : 1;
    // Measure and AddQuads divide by this scale, so a missing root or a scale of zero or less
    // counts as 1.
    return scale > 0 ? scale : 1;
}

Label::Inputs Label::CurrentInputs() const {
    Inputs inputs{.textVersion = textVersion_,
                  .pixelScale = PixelScale(),
                  .fontSize = fontSize,
                  .bold = bold,
                  .alignment = alignment,
                  .overflow = overflow,
                  .maxLineCount = maxLineCount,
                  .spacingY = spacingY};
    if (overflow != LabelOverflow::ResizeFreely) inputs.width = width;
    if (overflow == LabelOverflow::ShrinkContent || overflow == LabelOverflow::ClampContent)
        inputs.height = height;
    return inputs;
}

// The returned reference points into built_, and the next measurement overwrites it. built_ is
// mutable so that const callers such as printedSize can fill the cache; its inputs start empty, so
// the first call measures.
const Label::Fitted& Label::Fit() const {
    const Inputs inputs = CurrentInputs();
    if (built_.inputs != inputs) {
        built_.fitted = Measure(inputs);
        built_.inputs = inputs;
    }
    return built_.fitted;
}

Label::Fitted Label::Measure(const Inputs& in) const {
    TextRenderer& renderer = TextRenderer::Shared();
    Fitted fitted;
    TextStyle& style = fitted.style;
    style.pixelSize = static_cast<int>(std::lround(in.fontSize * in.pixelScale));
    style.weight = in.bold ? FontWeight::Bold : FontWeight::Regular;
    style.alignment = in.alignment;
    style.lineSpacing = static_cast<int>(std::lround(in.spacingY * in.pixelScale));
    style.maxLines = in.maxLineCount;
    if (in.overflow != LabelOverflow::ResizeFreely)
        style.maxWidth = std::max(1, PixelsIn(in.width, in.pixelScale));
    const int boxHeight = PixelsIn(in.height, in.pixelScale);

    if (in.overflow == LabelOverflow::ClampContent) {
        // At least one line shows, even in a rectangle lower than that.
        const int pitch = renderer.LineHeight(style) + style.lineSpacing;
        const int fitting = pitch > 0 ? std::max(1, (boxHeight + style.lineSpacing) / pitch) : 1;
        style.maxLines = in.maxLineCount > 0 ? std::min(in.maxLineCount, fitting) : fitting;
    } else if (in.overflow == LabelOverflow::ShrinkContent && style.pixelSize > 1) {
        const auto measureAt = [&](int pixelSize) {
            TextStyle trial = style;
            trial.pixelSize = pixelSize;
            trial.maxLines = 0;
            return renderer.Measure(text_, trial);
        };
        const auto fits = [&](const TextExtent& extent) {
            return extent.width <= style.maxWidth && extent.height <= boxHeight &&
                   (in.maxLineCount == 0 || extent.lineCount <= static_cast<std::size_t>(in.maxLineCount));
        };
        const TextExtent whole = measureAt(style.pixelSize);
        if (!fits(whole)) {
            // The largest size that fits; the smallest when none does (maxLines then cuts the rest). The
            // answer stays within [low, high]. Each size tried is a layout, what fitting costs, so the first
            // tries go where the text scaled down to the box lands: most often the answer or next to it.
            int low = 1, high = style.pixelSize - 1;
            const auto probe = [&](int size) {
                if (size <= low || size > high) return;
                if (fits(measureAt(size)))
                    low = size;
                else
                    high = size - 1;
            };
            const double shrink =
                std::min(whole.width > 0 ? static_cast<double>(style.maxWidth) / whole.width : 1.0,
                         whole.height > 0 ? static_cast<double>(boxHeight) / whole.height : 1.0);
            const int guess = std::clamp(static_cast<int>(style.pixelSize * shrink), low, high);
            probe(guess);
            probe(low == guess ? guess + 1 : guess - 1);
            while (low < high) probe((low + high + 1) / 2);
            style.pixelSize = low;
        }
    }
    const TextExtent extent = renderer.Measure(text_, style);
    fitted.size = {static_cast<float>(extent.width) / in.pixelScale,
                   static_cast<float>(extent.height) / in.pixelScale};
    return fitted;
}

void Label::Fill(DrawList& list, RenderDevice* device) {
    if (!device) return;
    // Scaled to nothing (popping in, not yet begun), it shows nothing: its text is fitted and drawn when
    // it grows, so a page of such labels spreads that work over the frames they appear on.
    const Vec3 scale = GetNode().LossyScale();
    if (scale.x == 0 || scale.y == 0) {
        if (Resizes(overflow)) UpdateLayout();  // its size is still read by whoever lays it out
        return;
    }
    UpdateLayout();
    if (MakeTexture(*device)) AddQuads(list);
}

void Label::Prepare(RenderDevice& device) {
    UpdateLayout();
    MakeTexture(device);
}

bool Label::MakeTexture(RenderDevice& device) {
    const TextureKey key{textVersion_, built_.fitted.style, device.TextureGeneration()};
    if (built_.textureKey != key) {
        built_.texture.reset();
        if (const auto rendered = TextRenderer::Shared().Render(text_, key.style))
            built_.texture = device.CreateTexture(rendered->surface.get());
        built_.textureKey = key;
    }
    return built_.texture != nullptr;
}

// One quad the texture's size in local units, offset from the rectangle's top left corner by whole
// device pixels so the glyphs stay sharp.
void Label::AddQuads(DrawList& list) const {
    // Needs a layout to have been made, or inputs would be empty; Fill sees to that.
    const float scale = built_.inputs->pixelScale;
    const Rect area = LocalRect();
    const float textureWidth = static_cast<float>(built_.texture->Width());
    const float textureHeight = static_cast<float>(built_.texture->Height());
    // For example, a 401 pixel texture centred in 300 units at scale 2 starts at round(0.5 × (600
    // − 401)) = 100 pixels, which is 50 units.
    const float left = std::round(ColumnFraction(alignment) * (area.width * scale - textureWidth));
    const float top = std::round(RowFraction(pivot) * (area.height * scale - textureHeight));
    Quad quad;
    quad.texture = built_.texture.get();
    // `top` counts down from the upper edge while the quad's y is its lower edge. In a height of
    // 100 at scale 2, a 60 pixel texture in the middle has top 70, so y is 100 − 130 / 2 = 35
    // above area.y.
    quad.rect = {area.x + left / scale, area.y + area.height - (top + textureHeight) / scale,
                 textureWidth / scale, textureHeight / scale};
    if (effect == LabelEffect::Shadow) {
        Quad shadow = quad;
        shadow.rect.x += effectDistance;
        shadow.rect.y -= effectDistance;
        shadow.color = effectColor;
        // The shadow fades together with the text.
        shadow.color.a *= color.a;
        // Added before the text so that it lies underneath.
        list.Add(shadow);
    }
    quad.color = color;
    list.Add(quad);
}

}  // namespace engine
