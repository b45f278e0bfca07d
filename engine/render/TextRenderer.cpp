/*
 * Turns marked-up text into positioned glyphs and then into RGBA pixels. Layout collects glyphs
 * with their fonts and advances, splits them at newlines, wraps the paragraphs and places the
 * lines. Measure keeps only the resulting size, while Render passes the layout to Rasterise, which
 * blends the glyphs onto one transparent surface. Both look in their own least-recently-used store
 * first, bounded by a count of texts for Measure and by pixel bytes for Render. Without a main
 * font the line height is 0, and such results are not remembered. Shared builds one renderer on
 * first use and ResetShared drops it.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

#include "engine/io/Log.h"
#include "engine/io/Utf8.h"
#include "engine/render/ProbeHook.h"
#include "engine/render/TextMarkup.h"

namespace engine {
namespace {

// Larger surfaces exceed what renderers accept as one texture.
constexpr int kMaxSurfaceSide = 8192;

// --- Characters ------------------------------------------------------------------------------------

// Han, kana, hangul and full-width forms: a line may break on either side of them.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsNoLineStart(char32_t c) {
    return std::u32string_view(U"，。！？、；：）》」』〉】〕”’…·,.!?;:)]}%").find(c) !=
           std::u32string_view::npos;
}

bool IsNoLineEnd(char32_t c) {
    return std::u32string_view(U"（《「『〈【〔“‘([{").find(c) != std::u32string_view::npos;
}

// Punctuation is tested first because marks such as 、 and 「 also count as wide. A break is refused
// before a space, so in a run of spaces it can only come after the last one; the spaces stay on
// the earlier line, where Trimmed removes them.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsNoLineStart(after) || IsNoLineEnd(before) || after == U' ') return false;
    return before == U' ' || IsWide(before) || IsWide(after);
}

// --- Layout ----------------------------------------------------------------------------------------

struct Glyph {
    char32_t codePoint;
    FontSlot slot;
    int advance;
    std::optional<Color> color;
};

// The text's code points with their fonts and advances. Tabs become spaces; other control characters
// but "\n" are dropped.
std::vector<Glyph> CollectGlyphs(std::string_view text, const TextStyle& style, FontLibrary& fonts) {
    std::vector<Glyph> glyphs;
    for (const TextRun& run : ParseMarkup(text)) {
        for (char32_t c : utf8::Decode(run.text)) {
            if (c == U'\t') c = U' ';
            if (c < 0x20 && c != U'\n') continue;
            Glyph glyph{c, FontSlot::Main, 0, run.color};
            if (c != U'\n') {
                // The advance stays 0 when no font is found or the metrics fail, so the glyph
                // takes no room but stays in the layout.
                glyph.slot = fonts.SlotFor(c, style.weight, style.pixelSize);
                int minX, maxX, minY, maxY;
                if (TTF_Font* font = fonts.Get(glyph.slot, style.weight, style.pixelSize))
                    TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &glyph.advance);
            }
            glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

struct LineSpan {
    std::size_t begin, end;  // glyph indices, trailing spaces excluded
    int width;
};

// Trailing spaces go before the width is summed, so they do not shift centred or right-aligned
// lines; leading spaces stay. A span of spaces alone becomes empty with width 0.
LineSpan Trimmed(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
    while (end > begin && glyphs[end - 1].codePoint == U' ') --end;
    int width = 0;
    for (std::size_t i = begin; i < end; ++i) width += glyphs[i].advance;
    return {begin, end, width};
}

// Greedy: each line takes as much as fits and ends at the last place it may break.
void BreakParagraph(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end, int maxWidth,
                    std::vector<LineSpan>& lines) {
    // An empty paragraph still takes up a line, so blank lines in the text are kept.
    if (begin == end) {
        lines.push_back({begin, end, 0});
        return;
    }
    std::size_t start = begin;
    // With advances of 10 and maxWidth 35, "ab cd" reaches c at width 30; 40 is too much, so the
    // line ends at the break recorded at index 3 and is trimmed to "ab", width 20. The next pass
    // starts at c. A maxWidth of 0 or less never wraps.
    while (start < end) {
        std::size_t lineEnd = end;
        std::size_t lastBreak = start;  // start: no place to break seen yet
        int width = 0;
        // The i > start tests let a line's first glyph in whatever its width, so lineEnd always
        // lies past start and the outer loop ends.
        for (std::size_t i = start; i < end; ++i) {
            if (i > start && CanBreakBetween(glyphs[i - 1].codePoint, glyphs[i].codePoint)) lastBreak = i;
            // Spaces may hang past the edge: they are dropped where the line wraps.
            if (maxWidth > 0 && i > start && glyphs[i].codePoint != U' ' &&
                width + glyphs[i].advance > maxWidth) {
                // Without a break, "abcdef" at the same widths is cut after c, but "abc." after b,
                // so that the full stop does not start a line. The i - 1 > start test keeps at
                // least one glyph on the line.
                if (lastBreak > start)
                    lineEnd = lastBreak;
                else  // one word wider than the line: cut it, still not before closing punctuation
                    lineEnd = IsNoLineStart(glyphs[i].codePoint) && i - 1 > start ? i - 1 : i;
                break;
            }
            width += glyphs[i].advance;
        }
        lines.push_back(Trimmed(glyphs, start, lineEnd));
        start = lineEnd;
    }
}

// Layout passes its widest line as boxWidth, not maxWidth, so that line gets offset 0 whatever the
// alignment. A box of 100 and a line of 61 give 19 centred and 39 right-aligned.
int AlignmentOffset(TextAlignment alignment, int boxWidth, int lineWidth) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Center: return (boxWidth - lineWidth) / 2;
        case TextAlignment::Right: return boxWidth - lineWidth;
    }
    return 0;
}

// --- Pixels ----------------------------------------------------------------------------------------

struct Rgba {
    int r, g, b, a;
};

Rgba ToRgba(Color c) {
    auto byte = [](float channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Lays the glyph's coverage, tinted, over the target in straight alpha: the target starts transparent, so
// a plain blend would darken every soft edge towards black.
void Composite(const SDL_Surface& glyph, SDL_Surface& target, int left, int top, Rgba tint) {
    const SDL_PixelFormat& format = *glyph.format;
    // Only the overlap is visited: with left = -2 the first two glyph columns are skipped, and
    // columns past the target's right edge are cut, so a surface limited to kMaxSurfaceSide is not
    // overrun.
    const int x0 = std::max(0, -left), x1 = std::min(glyph.w, target.w - left);
    const int y0 = std::max(0, -top), y1 = std::min(glyph.h, target.h - top);
    for (int y = y0; y < y1; ++y) {
        const auto* source =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph.pixels) + y * glyph.pitch);
        Uint8* row = static_cast<Uint8*>(target.pixels) + (top + y) * target.pitch;
        for (int x = x0; x < x1; ++x) {
            const int coverage = static_cast<int>((source[x] & format.Amask) >> format.Ashift);
            const int sa = coverage * tint.a / 255;
            // This also keeps outA above 0 for the divisions below.
            if (sa == 0) continue;
            Uint8* p = row + (left + x) * 4;  // RGBA32: bytes r, g, b, a
            // What still shows of the old pixel. On an empty one da is 0, so coverage 128 with
            // full tint alpha stores the undimmed tint at alpha 128. A second such layer gives da
            // = 128 * 127 / 255 = 63 and alpha 191.
            const int da = p[3] * (255 - sa) / 255;
            const int outA = sa + da;
            p[0] = static_cast<Uint8>((tint.r * sa + p[0] * da) / outA);
            p[1] = static_cast<Uint8>((tint.g * sa + p[1] * da) / outA);
            p[2] = static_cast<Uint8>((tint.b * sa + p[2] * da) / outA);
            p[3] = static_cast<Uint8>(outA);
        }
    }
}

}  // namespace

std::u32string TextLayout::LineText(std::size_t line) const {
    std::u32string text;
    if (line >= lines.size()) return text;
    for (std::size_t i = lines[line].first; i < lines[line].first + lines[line].count; ++i)
        text += glyphs[i].codePoint;
    return text;
}

void RenderedText::FreeSurface::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

// --- Cache -----------------------------------------------------------------------------------------

namespace {

// A text with its style and colour, the key of both remembered kinds; looked up by a view of the text,
// so a hit copies nothing.
struct TextKeyView {
    std::string_view text;
    TextStyle style;
    Color color;
    friend bool operator==(const TextKeyView&, const TextKeyView&) = default;
};
struct TextKey {
    std::string text;
    TextStyle style;
    Color color;
    TextKeyView View() const { return {text, style, color}; }
};
struct TextKeyHash {
    using is_transparent = void;
    // Both overloads must agree for the same text, style and colour, or a lookup by view would
    // miss the stored key.
    std::size_t operator()(const TextKeyView& key) const {
        std::size_t h = std::hash<std::string_view>{}(key.text);
        auto mix = [&h](std::size_t value) { h ^= value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        for (int value : {key.style.pixelSize, static_cast<int>(key.style.weight), key.style.maxWidth,
                          key.style.maxLines, key.style.lineSpacing, static_cast<int>(key.style.alignment)})
            mix(std::hash<int>{}(value));
        for (float channel : {key.color.r, key.color.g, key.color.b, key.color.a})
            mix(std::hash<float>{}(channel));
        return h;
    }
    std::size_t operator()(const TextKey& key) const { return (*this)(key.View()); }
};
struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKeyView& key) { return key; }
    static TextKeyView View(const TextKey& key) { return key.View(); }
    bool operator()(const auto& a, const auto& b) const { return View(a) == View(b); }
};

// Values by text, least recently asked for first out.
template <class Value>
class RecentTexts {
public:
    // The value, now the most recent; nullptr when it is not here.
    const Value* Find(const TextKeyView& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return nullptr;
        // splice moves the node without allocating and leaves the stored iterator valid.
        recency_.splice(recency_.begin(), recency_, found->second.recency);
        return &found->second.value;
    }
    // The key must not be present yet: emplace would keep the old value while the list gained a
    // second node for it. Callers add only after Find has missed.
    void Add(const TextKeyView& key, Value value) {
        const auto entry =
            entries_
                .emplace(TextKey{std::string(key.text), key.style, key.color}, Entry{std::move(value), {}})
                .first;
        // The list points at the key inside the map node, whose address survives rehashing, so the
        // text is stored once.
        recency_.push_front(&entry->first);
        entry->second.recency = recency_.begin();
    }
    std::size_t Size() const { return entries_.size(); }
    // Oldest and DropOldest need at least one entry: back() of an empty list is undefined.
    const Value& Oldest() const { return entries_.find(*recency_.back())->second.value; }
    void DropOldest() {
        const auto oldest = entries_.find(*recency_.back());
        recency_.pop_back();
        entries_.erase(oldest);
    }

private:
    struct Entry {
        Value value;
        std::list<const TextKey*>::iterator recency;
    };
    std::unordered_map<TextKey, Entry, TextKeyHash, TextKeyEqual> entries_;
    std::list<const TextKey*> recency_;  // most recent first
};

}  // namespace

// Rendered texts by (text, style, colour), within a budget of pixel bytes.
struct TextRenderer::Cache {
    std::size_t budget;
    RecentTexts<std::shared_ptr<const RenderedText>> texts;
};

// Sizes by (text, style).
struct TextRenderer::Measured {
    RecentTexts<TextExtent> extents;
};

TextRenderer::TextRenderer(FontLibrary& fonts, std::size_t cacheBytes)
    : fonts_(fonts),
      cache_(std::make_unique<Cache>(Cache{cacheBytes, {}})),
      measured_(std::make_unique<Measured>()) {}

// Defined here, where Cache and Measured are complete types, as unique_ptr needs in order to
// delete them.
TextRenderer::~TextRenderer() = default;

// --- Layout ----------------------------------------------------------------------------------------

int TextRenderer::LineHeight(const TextStyle& style) {
    TTF_Font* font = fonts_.Get(FontSlot::Main, style.weight, style.pixelSize);
    return font ? TTF_FontHeight(font) : 0;
}

TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style) {
    TextLayout layout;
    layout.lineHeight = LineHeight(style);
    if (layout.lineHeight <= 0) return layout;
    ++stats_.layouts;

    const std::vector<Glyph> glyphs = CollectGlyphs(text, style, fonts_);
    std::vector<LineSpan> spans;
    // One paragraph per pass. Text ending in a newline leaves begin at glyphs.size(), so one more
    // pass adds an empty last line before the loop stops.
    for (std::size_t begin = 0;;) {
        std::size_t end = begin;
        while (end < glyphs.size() && glyphs[end].codePoint != U'\n') ++end;
        BreakParagraph(glyphs, begin, end, style.maxWidth, spans);
        if (end == glyphs.size()) break;
        begin = end + 1;
    }
    if (glyphs.empty()) spans.clear();  // an empty text has no lines at all
    if (style.maxLines > 0 && spans.size() > static_cast<std::size_t>(style.maxLines)) {
        spans.resize(static_cast<std::size_t>(style.maxLines));
        layout.truncated = true;
    }
    if (spans.empty()) return layout;

    // Taken after the cut to maxLines, so a long line that was dropped does not widen the box.
    for (const LineSpan& span : spans) layout.width = std::max(layout.width, span.width);
    const int count = static_cast<int>(spans.size());
    // Spacing lies only between lines: 3 lines of 20 with spacing 4 give 68, the last starting at
    // 48. The clamp catches a negative spacing that outweighs the lines.
    layout.height = std::max(0, count * layout.lineHeight + (count - 1) * style.lineSpacing);
    for (int k = 0; k < count; ++k) {
        const LineSpan& span = spans[static_cast<std::size_t>(k)];
        TextLine& line = layout.lines.emplace_back();
        line.first = layout.glyphs.size();
        line.count = span.end - span.begin;
        line.x = AlignmentOffset(style.alignment, layout.width, span.width);
        line.y = k * (layout.lineHeight + style.lineSpacing);
        line.width = span.width;
        int pen = line.x;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            layout.glyphs.push_back({glyphs[i].codePoint, glyphs[i].slot, pen, line.y, glyphs[i].color});
            pen += glyphs[i].advance;
        }
    }
    return layout;
}

TextExtent TextRenderer::Measure(std::string_view text, const TextStyle& style) {
    RecentTexts<TextExtent>& extents = measured_->extents;
    // Colour does not affect size, so the key holds a default one and texts differing only in
    // colour share an entry.
    if (const TextExtent* known = extents.Find({text, style, {}})) {
        ++stats_.measureHits;
        return *known;
    }
    const TextLayout layout = Layout(text, style);
    const TextExtent extent{layout.width, layout.height, layout.lines.size()};
    if (layout.lineHeight <= 0) return extent;  // no fonts yet: not worth remembering
    if (extents.Size() >= kMeasuredTexts) extents.DropOldest();
    extents.Add({text, style, {}}, extent);
    return extent;
}

// --- Rendering -------------------------------------------------------------------------------------

std::shared_ptr<const RenderedText> TextRenderer::Render(std::string_view text, const TextStyle& style,
                                                         Color color) {
    Cache& cache = *cache_;
    if (const auto* known = cache.texts.Find({text, style, color})) {
        ++stats_.cacheHits;
        return *known;
    }
    const TextLayout layout = Layout(text, style);
    // Nothing to draw, such as an empty text or one of newlines only. The null result is not
    // cached, so the next call lays the text out again.
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    std::shared_ptr<const RenderedText> rendered = Rasterise(layout, style, color);
    if (!rendered) return nullptr;

    const auto bytes = [](const RenderedText& r) { return static_cast<std::size_t>(r.width) * r.height * 4; };
    if (bytes(*rendered) > cache.budget) return rendered;  // would push out everything else
    // The new text is counted before it is stored, so the loop makes room for it: with a budget of
    // 100, 90 held and 30 new, texts are dropped until 120 has fallen to 100 or less. The store
    // cannot run empty too early, because then only the new bytes, already known to fit, remain.
    stats_.cachedBytes += bytes(*rendered);
    while (stats_.cachedBytes > cache.budget) {
        stats_.cachedBytes -= bytes(*cache.texts.Oldest());
        // Only the cache's share goes: a caller still holding the text keeps its surface alive.
        cache.texts.DropOldest();
    }
    cache.texts.Add({text, style, color}, rendered);
    return rendered;
}

std::unique_ptr<RenderedText> TextRenderer::Rasterise(const TextLayout& layout, const TextStyle& style,
                                                      Color color) {
    const int width = std::min(layout.width, kMaxSurfaceSide);
    const int height = std::min(layout.height, kMaxSurfaceSide);
    if (width < layout.width || height < layout.height)
        Log::Warning("TextRenderer: a {}×{} px text is cut to {}×{} px (it starts \"{}\")", layout.width,
                     layout.height, width, height, utf8::Encode(layout.LineText(0).substr(0, 16)));
    auto rendered = std::make_unique<RenderedText>();
    rendered->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!rendered->surface) {
        Log::Error("TextRenderer: cannot make a {}×{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    rendered->width = width;
    rendered->height = height;
    rendered->lineCount = static_cast<int>(layout.lines.size());
    rendered->truncated = layout.truncated;
    ++stats_.rasterisations;

    TTF_Font* main = fonts_.Get(FontSlot::Main, style.weight, style.pixelSize);
    const int mainAscent = main ? TTF_FontAscent(main) : 0;
    const Rgba base = ToRgba(color);
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    for (const LaidGlyph& glyph : layout.glyphs) {
        // Spaces need no pixels; their advance is already in the pen positions.
        if (glyph.codePoint == U' ') continue;
        TTF_Font* font = fonts_.Get(glyph.slot, style.weight, style.pixelSize);
        if (!font) continue;
        const std::unique_ptr<SDL_Surface, RenderedText::FreeSurface> pixels(
            TTF_RenderGlyph32_Blended(font, glyph.codePoint, kWhite));
        if (!pixels) continue;
        // SDL_ttf widens a glyph's surface to the left by any negative bearing; baselines of the two
        // faces line up by their ascents.
        int minX = 0, maxX, minY, maxY, advance;
        // minX keeps its 0 if this call fails. A bearing of -2 at pen 10 places the surface at
        // column 8. With ascents of 20 for the main face and 24 for the glyph's, the surface
        // starts 4 pixels above the line's top, so both baselines lie 20 below it.
        TTF_GlyphMetrics32(font, glyph.codePoint, &minX, &maxX, &minY, &maxY, &advance);
        Rgba tint = base;
        if (glyph.color) {  // markup sets the hue; the alpha stays the text's
            const Rgba markup = ToRgba(*glyph.color);
            tint = {markup.r, markup.g, markup.b, base.a};
        }
        Composite(*pixels, *rendered->surface, glyph.x + std::min(minX, 0),
                  glyph.y + mainAscent - TTF_FontAscent(font), tint);
    }
    return rendered;
}

// --- The shared renderer ---------------------------------------------------------------------------

namespace {
struct SharedText {
    // Declared before the renderer, which is built on it; destruction runs the other way round.
    FontLibrary fonts{FontLibrary::FontFileFromEnvironment()};
    TextRenderer renderer{fonts};
};

std::unique_ptr<SharedText>& SharedSlot() {
    static std::unique_ptr<SharedText> shared;
    return shared;
}
}  // namespace

TextRenderer& TextRenderer::Shared() {
    std::unique_ptr<SharedText>& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<SharedText>();
        // A static initialiser runs once per process, so a renderer made again after ResetShared
        // does not publish the counters a second time.
        [[maybe_unused]] static const bool published = [] {
            // Read through the slot: a reset renderer is not made again just to be read.
            PublishToProbe(ProbeCounter::TextLayouts, [] {
                return SharedSlot() ? std::uint64_t{SharedSlot()->renderer.GetStats().layouts} : 0;
            });
            PublishToProbe(ProbeCounter::TextRasterisations, [] {
                return SharedSlot() ? std::uint64_t{SharedSlot()->renderer.GetStats().rasterisations} : 0;
            });
            return true;
        }();
    }
    return shared->renderer;
}

void TextRenderer::ResetShared() {
    // References returned by Shared dangle after this; rendered texts that callers still hold live
    // on.
    SharedSlot().reset();
}

}  // namespace engine
