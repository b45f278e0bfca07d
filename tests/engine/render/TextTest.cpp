/*
 * Follows text from markup parsing through line breaking and rasterising to the renderer's caches,
 * then checks how the font library finds, refuses and remembers face files. The fixture shares one
 * font library across its suite but gives every test a new renderer, so cache counters start at
 * zero. Expected positions are mostly written in ems, because a Han character is exactly one em
 * wide. Tests that need a failing, fresh or remembered library build their own instead of using
 * the shared one.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/Utf8.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextMarkup.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGreen = Color::FromBytes(0, 255, 0);

TEST(TextMarkup, ParsesNestedColoursAndKeepsEverythingElseLiteral) {
    // An empty colour in a run means that no markup colour applies, leaving the choice to the
    // caller. Colours nest like a stack: after red then green, one "[-]" returns to red and the
    // next to no colour.
    const struct {
        std::string text;
        std::vector<TextRun> runs;
    } rows[] = {
        {"", {}},
        {"平常", {{"平常", {}}}},
        {"[FF0000]红[-]平", {{"红", kRed}, {"平", {}}}},
        {"[ff0000]a[00FF00]b[-]c[-]d", {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", {}}}},
        {"[FF0000]open", {{"open", kRed}}},
        {"[-]x[-]", {{"x", {}}}},                            // a pop with nothing to pop does nothing
        {"a[FF0000][-]b", {{"ab", {}}}},                     // empty runs vanish, neighbours join
        {"[FF00]x[GG0000]y", {{"[FF00]x[GG0000]y", {}}}},    // too short, not hex
        {"[b]粗[/b] [FF0000", {{"[b]粗[/b] [FF0000", {}}}},  // unknown tags, unterminated
        {"[[FF0000]x]", {{"[", {}}, {"x]", kRed}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseMarkup(row.text), row.runs);
        std::string plain;
        // The plain text is joined from the expected runs, so stripping and parsing must agree on
        // what counts as a tag.
        for (const TextRun& run : row.runs) plain += run.text;
        EXPECT_EQ(StripMarkup(row.text), plain);
    }
}

TEST(TextMarkup, EscapedTextReadsAsWrittenAtAnyColourNesting) {
    // The samples hold a complete tag, a pop, a lone bracket at the end, doubled brackets and a
    // tag cut short. The last matters because text appended after it could otherwise complete the
    // tag.
    for (const std::string text : {"小林", "[ff0000]红名", "[-]a[", "[[E7D72E]]", "Lin[87949F"}) {
        SCOPED_TRACE(text);
        // The escaped form itself is not pinned down, only that it strips and parses back to the
        // original.
        const std::string escaped = EscapeMarkup(text);
        EXPECT_EQ(StripMarkup(escaped), text);
        // Inside a colour the text keeps it, and the colour still ends where its own "[-]" says.
        const auto gold = Color::FromBytes(0xE7, 0xD7, 0x2E);
        const std::vector<TextRun> runs = ParseMarkup("[E7D72E]" + escaped + "[-]末");
        // Exactly two runs: a "[-]" inside the escaped text must not end the gold early, and the
        // escaping must not split the text into pieces.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0], (TextRun{text, gold}));
        EXPECT_EQ(runs[1], (TextRun{"末", std::nullopt}));
    }
}

// The system's Chinese face: Han characters and full-width punctuation advance one em each.
struct TextTest : testing::Test {
    static constexpr int kEm = 20;
    // Built once for the whole suite. Each renderer refers to it, and the fixture object holding
    // the renderer is destroyed after its test, before the suite's teardown releases the library.
    static inline std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextRenderer> renderer;

    static void SetUpTestSuite() { fonts = std::make_unique<FontLibrary>(); }
    static void TearDownTestSuite() { fonts.reset(); }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests may use the renderer
        // without checking it.
        ASSERT_TRUE(fonts->Available()) << "install fonts-noto-cjk";
        // A new renderer for each test, since several tests compare exact counts of
        // rasterisations, layouts and cache hits.
        renderer = std::make_unique<TextRenderer>(*fonts);
    }

    std::vector<std::string> Lines(const std::string& text, TextStyle style) {
        const TextLayout layout = renderer->Layout(text, style);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < layout.lines.size(); ++i)
            lines.push_back(utf8::Encode(layout.LineText(i)));
        return lines;
    }
    // Latin letters have no fixed width in ems, so limits for them are measured from the unwrapped
    // text rather than calculated.
    int WidthOf(const std::string& text) { return renderer->Layout(text, {.pixelSize = kEm}).width; }
};

TEST_F(TextTest, BreaksLinesBetweenHanAtSpacesAndNeverBeforeClosingPunctuation) {
    // A maximum width of 0 means no wrapping, and only newlines break the text. In the third row
    // 60 pixels would hold "一二三", but then the comma would open the next line, so "三" moves down
    // with it and "三，四" fills 60 pixels again. The bracket row works the other way round: "一二「"
    // would fit, yet the bracket moves down to join its text.
    const struct {
        std::string text;
        int maxWidth;
        std::vector<std::string> lines;
    } rows[] = {
        {"一二三四五六", 3 * kEm, {"一二三", "四五六"}},
        {"一二三四五六", 0, {"一二三四五六"}},
        {"一二三，四五", 3 * kEm, {"一二", "三，四", "五"}},  // "三" goes down with its comma
        {"一二三。」四", 4 * kEm, {"一二", "三。」四"}},
        {"一二「三」", 3 * kEm, {"一二", "「三」"}},  // nor an opening bracket at a line's end
        {"一二 三四", 2 * kEm, {"一二", "三四"}},     // the space where it wraps is dropped
        {"一\n\n二", 0, {"一", "", "二"}},
        {"一二\n三", 5 * kEm, {"一二", "三"}},
        {"hello world", WidthOf("hello w"), {"hello", "world"}},
        {"中文abc", WidthOf("中文a"), {"中文", "abc"}},   // a Latin word stays whole
        {"abcdabcd", WidthOf("abcd"), {"abcd", "abcd"}},  // unless it alone is too wide
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Lines(row.text, {.pixelSize = kEm, .maxWidth = row.maxWidth}), row.lines);
    }
}

TEST_F(TextTest, PlacesLinesByAlignmentAndSpacing) {
    // The longer line is 60 pixels wide and the shorter 20, which leaves 40 to share out: 0 to the
    // left of it, half of that (20), or all of it (40).
    const struct {
        TextAlignment alignment;
        int shortLineX;
    } rows[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, kEm}, {TextAlignment::Right, 2 * kEm}};
    for (const auto& row : rows) {
        const TextLayout layout =
            renderer->Layout("一二三\n四", {.pixelSize = kEm, .lineSpacing = 6, .alignment = row.alignment});
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_EQ(layout.width, 3 * kEm);
        EXPECT_EQ(layout.lines[0].x, 0);
        EXPECT_EQ(layout.lines[1].x, row.shortLineX);
        // Glyph positions already include the line's offset, so whoever draws them must not add
        // the line's x again.
        EXPECT_EQ(layout.glyphs[layout.lines[1].first].x, row.shortLineX);
        // The third glyph stays at 40 under every alignment, because the widest line has no slack
        // to shift it.
        EXPECT_EQ(layout.glyphs[2].x, 2 * kEm);
        EXPECT_EQ(layout.lines[1].y, layout.lineHeight + 6);
        // Spacing goes between lines only, so two lines add it once and nothing follows the last.
        EXPECT_EQ(layout.height, 2 * layout.lineHeight + 6);
    }
}

TEST_F(TextTest, DropsLinesPastTheLimit) {
    const TextLayout layout =
        renderer->Layout("一二三四五六", {.pixelSize = kEm, .maxWidth = 2 * kEm, .maxLines = 2});
    // Six characters at two to a line would need three lines. The third is dropped and reported
    // through the truncated flag.
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(utf8::Encode(layout.LineText(1)), "三四");
    EXPECT_TRUE(layout.truncated);
}

// Counts pixels with any coverage and checks that every one of them has exactly the expected hue, so a
// blend that darkens soft edges shows.
struct Ink {
    // Pixels with any alpha above zero, the partly transparent ones included.
    int pixels = 0;
    int partial = 0;
    // Turns false at the first inked pixel whose colour is not exactly the expected one, whatever
    // its alpha. Colour channels scaled by alpha would fail here at every soft edge.
    bool hueKept = true;
};

Ink InkOf(const RenderedText& text, int r, int g, int b) {
    Ink ink;
    const SDL_Surface& s = *text.surface;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any platform, and the indexing
    // below relies on that.
    EXPECT_EQ(s.format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
            // The colour of a fully clear pixel is never seen, so it does not count against the
            // hue.
            if (p[3] == 0) continue;
            ++ink.pixels;
            if (p[3] < 255) ++ink.partial;
            if (p[0] != r || p[1] != g || p[2] != b) ink.hueKept = false;
        }
    }
    return ink;
}

// The row below the lowest inked pixel.
int InkBottom(const RenderedText& text) {
    // Scans from the bottom row upwards and stops at the first pixel with alpha. A picture without
    // ink gives 0.
    const SDL_Surface& s = *text.surface;
    for (int y = s.h - 1; y >= 0; --y)
        for (int x = 0; x < s.w; ++x)
            if (static_cast<const Uint8*>(s.pixels)[y * s.pitch + x * 4 + 3] != 0) return y + 1;
    return 0;
}

TEST_F(TextTest, RasterisesWhiteGlyphsWithSoftEdgesAndMarkupColours) {
    const auto white = renderer->Render("字林", {.pixelSize = 40});
    ASSERT_TRUE(white);
    EXPECT_EQ(white->width, 80);
    EXPECT_EQ(white->height, renderer->LineHeight({.pixelSize = 40}));
    const Ink whiteInk = InkOf(*white, 255, 255, 255);
    EXPECT_GT(whiteInk.pixels, 200);
    EXPECT_GT(whiteInk.partial, 20);
    EXPECT_TRUE(whiteInk.hueKept);

    const auto red = renderer->Render("[FF0000]字林[-]", {.pixelSize = 40});
    ASSERT_TRUE(red);
    const Ink redInk = InkOf(*red, 255, 0, 0);
    // Colour must change the hue alone, so the red text covers as many pixels as the white.
    EXPECT_EQ(redInk.pixels, whiteInk.pixels);
    EXPECT_TRUE(redInk.hueKept);

    const auto bold = renderer->Render("字林", {.pixelSize = 40, .weight = FontWeight::Bold});
    ASSERT_TRUE(bold);
    // Bold has to ink over a tenth more pixels than regular: if regular covers 1000, bold needs at
    // least 1101.
    EXPECT_GT(InkOf(*bold, 255, 255, 255).pixels, whiteInk.pixels * 11 / 10);
}

TEST_F(TextTest, DrawsWhatTheChineseFaceLacksWithTheFallback) {
    constexpr char32_t kKing = U'♔';
    // Whether a fallback face exists depends on the machine, so the test is skipped rather than
    // failed without one.
    if (fonts->SlotFor(kKing, FontWeight::Regular, kEm) != FontSlot::Fallback)
        GTEST_SKIP() << "no fallback face";
    const auto king = renderer->Render(utf8::Encode(kKing), {.pixelSize = 2 * kEm});
    ASSERT_TRUE(king);
    EXPECT_GT(InkOf(*king, 255, 255, 255).pixels, 20);
    // It stands on the Chinese face's baseline.
    const int baseline = TTF_FontAscent(fonts->Get(FontSlot::Main, FontWeight::Regular, 2 * kEm));
    // The baseline lies one ascent below the top of the line. Two pixels of slack allow for soft
    // edges and for a glyph that ends slightly above or below it.
    EXPECT_NEAR(InkBottom(*king), baseline, 2);
}

// One font per face serves every size: whatever size came before, a text measures and draws as a library
// that only ever saw its own size makes it.
TEST_F(TextTest, SizesTakenInTurnDrawAsEachAlone) {
    // Han, Latin, full-width punctuation and Greek together, so that glyphs of differing widths
    // and kinds are compared.
    const std::string text = "字林a，Ω";
    const auto pixels = [](const RenderedText& rendered) {
        const auto* bytes = static_cast<const std::uint8_t*>(rendered.surface->pixels);
        // Copies every row at full pitch, which makes the comparison cover the whole pixel buffer.
        return std::vector<std::uint8_t>(bytes, bytes + rendered.surface->pitch * rendered.height);
    };
    // The sizes go up, down and up again, and 20 and 36 each come back in the other weight, so
    // settings left over from an earlier size or weight would show.
    const TextStyle styles[] = {{.pixelSize = 20},
                                {.pixelSize = 36, .weight = FontWeight::Bold},
                                {.pixelSize = 13},
                                {.pixelSize = 20, .weight = FontWeight::Bold},
                                {.pixelSize = 36}};
    for (const TextStyle& style : styles) {
        SCOPED_TRACE(std::to_string(style.pixelSize) + (style.weight == FontWeight::Bold ? " bold" : ""));
        const TextLayout layout = renderer->Layout(text, style);
        const auto rendered = renderer->Render(text, style);
        // A new library on every pass has seen no other size and serves as the reference. It is
        // declared before its renderer, so the renderer goes first on destruction.
        FontLibrary aloneFonts;
        TextRenderer alone(aloneFonts);
        const TextLayout expected = alone.Layout(text, style);
        EXPECT_EQ(layout.width, expected.width);
        EXPECT_EQ(layout.lineHeight, expected.lineHeight);
        ASSERT_NE(rendered, nullptr);
        EXPECT_EQ(pixels(*rendered), pixels(*alone.Render(text, style)));
    }
}

TEST_F(TextTest, RendersATextOnceAndServesRepeatsFromTheCache) {
    const TextStyle style{.pixelSize = 40};
    const auto first = renderer->Render("字林奇旅", style);
    const auto again = renderer->Render("字林奇旅", style);
    // This compares pointers, not pixels: the repeat must hand back the very same picture.
    EXPECT_EQ(first, again);
    EXPECT_EQ(renderer->GetStats().rasterisations, 1u);
    EXPECT_EQ(renderer->GetStats().cacheHits, 1u);

    // Colour, alignment and maximum width are each part of what identifies a cached picture, so
    // these three calls bring the count from 1 to 4. Right alignment counts too, even though a
    // single line would look the same.
    renderer->Render("字林奇旅", style, kRed);
    renderer->Render("字林奇旅", {.pixelSize = 40, .alignment = TextAlignment::Right});
    renderer->Render("字林奇旅", {.pixelSize = 40, .maxWidth = 80});
    EXPECT_EQ(renderer->GetStats().rasterisations, 4u);
}

TEST_F(TextTest, MeasuresAsLayoutDoesAndRemembersEachTextAndStyle) {
    const TextStyle styles[] = {
        {.pixelSize = kEm},
        {.pixelSize = kEm, .maxWidth = 3 * kEm},
        {.pixelSize = kEm, .maxWidth = 3 * kEm, .maxLines = 1},
        {.pixelSize = kEm, .lineSpacing = 7},
        {.pixelSize = 2 * kEm, .weight = FontWeight::Bold},
    };
    for (const char* text : {"字林奇旅，一路向前", "a b\nc", ""}) {
        for (const TextStyle& style : styles) {
            SCOPED_TRACE(testing::Message() << text << " at " << style.pixelSize << ", " << style.maxWidth);
            const TextLayout layout = renderer->Layout(text, style);
            // The extent must match the full layout in width, height and number of lines,
            // including for wrapped, cut and empty text.
            const TextExtent expected{layout.width, layout.height, layout.lines.size()};
            EXPECT_EQ(renderer->Measure(text, style), expected);
            // Taken after the first measurement, so it leaves open whether that one needed a
            // layout of its own. Only the repeat must not add to the count.
            const std::size_t layouts = renderer->GetStats().layouts;
            EXPECT_EQ(renderer->Measure(text, style), expected);
            EXPECT_EQ(renderer->GetStats().layouts, layouts) << "the second time is remembered";
        }
    }
    // Three texts in five styles make 15 pairs, each measured twice. Exactly 15 hits means that
    // every repeat was remembered and no first measurement was answered from another pair's entry.
    EXPECT_EQ(renderer->GetStats().measureHits, 15u);
}

TEST_F(TextTest, CacheDropsTheLeastRecentlyUsedPastItsBudget) {
    const TextStyle style{.pixelSize = kEm};
    // One Han character makes a picture 20 pixels wide and one line high at four bytes a pixel.
    // The budget below holds exactly two of these, so a third must push one out.
    const std::size_t oneText = static_cast<std::size_t>(kEm) * renderer->LineHeight(style) * 4;
    TextRenderer small(*fonts, 2 * oneText);
    small.Render("一", style);
    small.Render("二", style);
    small.Render("一", style);  // "二" is now the oldest
    small.Render("三", style);
    EXPECT_EQ(small.GetStats().rasterisations, 3u);
    EXPECT_LE(small.GetStats().cachedBytes, 2 * oneText);
    // "一" was used again before "三" arrived, so it is still cached and the count stays at 3.
    // Dropping by age of creation would have removed it instead of "二".
    small.Render("一", style);
    EXPECT_EQ(small.GetStats().rasterisations, 3u);
    // "二" was the one dropped, so asking for it costs a fourth rasterisation.
    small.Render("二", style);
    EXPECT_EQ(small.GetStats().rasterisations, 4u);
}

TEST(FontLibrary, ReportsAFileThatIsNoFontAndThenDrawsNothing) {
    TemporaryFolder folder;
    // Two ways to fail: a file that exists but holds no font, and a path where nothing was
    // written.
    const std::filesystem::path files[] = {folder.WriteFile("font.ttf", "not a font"),
                                           folder / "missing.ttf"};
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        // Must exist before the library, which reports the bad file while it is being constructed.
        LogCapture log;
        FontLibrary fonts(file);
        EXPECT_FALSE(fonts.Available());
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_EQ(fonts.Get(FontSlot::Main, FontWeight::Regular, 20), nullptr);

        TextRenderer renderer(fonts);
        EXPECT_TRUE(renderer.Layout("字林", {.pixelSize = 20}).lines.empty());
        EXPECT_EQ(renderer.Render("字林", {.pixelSize = 20}), nullptr);
        // One error in all: asking for a font, laying out and rendering afterwards give empty
        // results without reporting the failure again.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

// A later library takes the faces an earlier one found from the file while they hold; a face file that
// changed, or a damaged file, sends it to fontconfig again, and the file is written afresh.
TEST(FontLibrary, RemembersTheFacesFoundUntilAFaceFileChanges) {
    TemporaryFolder folder;
    const std::filesystem::path remembered = folder / "cache" / "faces";
    // The setting is static and outlives this test, so it has to be undone for the tests that
    // follow.
    FontLibrary::RememberFacesIn(remembered);
    // Clears the setting even when a failed assertion leaves the test early. Being declared after
    // the folder, it runs before the folder is removed.
    struct Forget {
        ~Forget() { FontLibrary::RememberFacesIn(std::nullopt); }
    } forget;
    const auto read = [&] {
        std::ifstream in(remembered);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Starts a library under its own log capture and tells whether an info message held the
    // fragment. That message names the face file and index in use, which shows whether the
    // remembered entry or a new search decided.
    const auto started = [](const std::string& fragment) {
        LogCapture log;
        const FontLibrary fonts;
        EXPECT_TRUE(fonts.Available());
        return log.Contains(LogLevel::Info, fragment);
    };
    {
        // With no file there yet, this first library has to search, and it leaves behind the file
        // that the rest of the test edits.
        const FontLibrary fonts;
        ASSERT_TRUE(fonts.Available());
    }
    const std::string found = read();
    // The line is split at spaces: after "0 0 " come the face index, a one-character field, the
    // stamp, and the path up to the line's end. In "0 0 2 1 S P" the index starts 4 characters in
    // and ends at 5, so the stamp starts at 5 + 3 = 8.
    const std::size_t main = found.find("\n0 0 ");
    ASSERT_NE(main, std::string::npos) << found;
    const std::size_t indexAt = main + 5, indexEnd = found.find(' ', indexAt);
    const std::string index = found.substr(indexAt, indexEnd - indexAt);
    const std::string other = index == "0" ? "1" : "0";
    // Two spaces are skipped after the index and the rest of the line is taken whole, so a path
    // with spaces in it stays intact.
    const std::string mainFile = found.substr(found.find(' ', found.find(' ', indexEnd + 1) + 1) + 1);
    const std::string mainFace = mainFile.substr(0, mainFile.find('\n'));

    // Only the index changes while the stamp still fits the face file. A search would give the
    // original index, so seeing the other one proves that the entry was read from the file.
    std::string edited = found;
    edited.replace(indexAt, indexEnd - indexAt, other);
    folder.WriteFile("cache/faces", edited);
    EXPECT_TRUE(started(mainFace + " (face " + other + ")")) << "taken from the file";

    const std::size_t stampAt = indexEnd + 3, stampEnd = edited.find(' ', stampAt);
    // Built on the edited text, so the wrong index is still in it. Getting the original index back
    // shows that the stamp mismatch discarded the entry and led to a new search.
    std::string stale = edited;
    stale.replace(stampAt, stampEnd - stampAt, "1@1.0");
    folder.WriteFile("cache/faces", stale);
    EXPECT_TRUE(started(mainFace + " (face " + index + ")")) << "the face file changed: searched again";
    // The new search must also replace the stale file, with exactly the text that the first one
    // wrote.
    EXPECT_EQ(read(), found);

    // Here there is no usable face entry at all. The library must still start, search again and
    // restore the file.
    folder.WriteFile("cache/faces", "tallyfern faces 1\ndamaged");
    EXPECT_TRUE(started(mainFace + " (face " + index + ")"));
    EXPECT_EQ(read(), found);
}

}  // namespace
}  // namespace engine
