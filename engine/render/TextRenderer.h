#pragma once
// TextRenderer: lays a text with colour markup out in lines and rasterises it, keeping recent results.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/scene/Math.h"

struct SDL_Surface;

namespace engine {

enum class TextAlignment { Left, Center, Right };

// How a text is set; every length is in device pixels.
struct TextStyle {
    int pixelSize = 16;  // the em height
    FontWeight weight = FontWeight::Regular;
    int maxWidth = 0;                               // lines wrap to fit; 0: only "\n" breaks them
    int maxLines = 0;                               // lines past this many are dropped; 0: no limit
    int lineSpacing = 0;                            // added between lines
    TextAlignment alignment = TextAlignment::Left;  // of each line within the widest one
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct LaidGlyph {
    char32_t codePoint;
    FontSlot slot;
    int x, y;                    // pen position: left edge of the advance, top of the line
    std::optional<Color> color;  // from markup; none: the colour the text is drawn in
};

struct TextLine {
    std::size_t first = 0, count = 0;  // into TextLayout::glyphs; trailing spaces are left out
    int x = 0, y = 0, width = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    int width = 0, height = 0;  // the box the lines fill
    int lineHeight = 0;
    bool truncated = false;  // maxLines dropped some

    std::u32string LineText(std::size_t line) const;
};

// The size of a laid-out text, without its glyphs.
struct TextExtent {
    int width = 0, height = 0;
    std::size_t lineCount = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Straight-alpha RGBA pixels of a laid-out text, the size of its box.
struct RenderedText {
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    std::unique_ptr<SDL_Surface, FreeSurface> surface;
    int width = 0, height = 0;
    int lineCount = 0;
    bool truncated = false;
};

// Line breaking: "\n" always; with a max width, between Han (and other full-width) characters and at
// spaces, never inside a Latin word unless the word alone is too wide. A line never starts with closing
// punctuation ("，。！？、；：）》」』" and kin) nor ends with opening punctuation: the character before is
// carried down with it. Spaces where a line wraps are dropped.
// Contract: main thread only (fonts are shared); results are cached up to a byte budget, least recently
// used first out.
class TextRenderer {
public:
    struct Stats {
        std::size_t layouts = 0;         // texts laid out, to measure or to draw
        std::size_t rasterisations = 0;  // texts actually drawn into pixels
        std::size_t cacheHits = 0;
        std::size_t measureHits = 0;  // sizes Measure knew without laying the text out
        std::size_t cachedBytes = 0;
    };

    static constexpr std::size_t kDefaultCacheBytes = 32u << 20;
    static constexpr std::size_t kMeasuredTexts = 4096;

    explicit TextRenderer(FontLibrary& fonts, std::size_t cacheBytes = kDefaultCacheBytes);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // Where every glyph goes; empty when the fonts are missing or the size is not positive.
    TextLayout Layout(std::string_view text, const TextStyle& style);
    // The size Layout gives the text, remembered for the last kMeasuredTexts (text, style) pairs asked for:
    // a label fitting its text tries several sizes, and the same texts come back page after page.
    TextExtent Measure(std::string_view text, const TextStyle& style);
    // The height of one line; 0 when the fonts are missing.
    int LineHeight(const TextStyle& style);
    // White-based text tinted with `color` (markup colours replace it where they apply). nullptr when
    // there is nothing to draw (an empty box, or no fonts).
    std::shared_ptr<const RenderedText> Render(std::string_view text, const TextStyle& style,
                                               Color color = {});

    const Stats& GetStats() const { return stats_; }
    FontLibrary& Fonts() { return fonts_; }

    // The renderer widgets draw with, over the system's fonts (TALLYFERN_FONT overrides the file), made
    // at first use.
    static TextRenderer& Shared();
    // Drops the shared renderer and its fonts, so the next Shared() starts afresh (tests).
    static void ResetShared();

private:
    struct Cache;
    struct Measured;

    std::unique_ptr<RenderedText> Rasterise(const TextLayout& layout, const TextStyle& style, Color color);

    FontLibrary& fonts_;
    std::unique_ptr<Cache> cache_;
    std::unique_ptr<Measured> measured_;
    Stats stats_;
};

}  // namespace engine
