/*
 * Drives one label through Fill into a draw list, or through UIDrawer onto a headless screen, and
 * checks the quads, textures and pixels that come out. Whether work was saved is read from the
 * counters of the shared text renderer, which outlives a single test, so they are compared with a
 * count taken beforehand. Layout is settled on demand, by printedSize, UpdateLayout, Prepare or
 * Fill, so a test sets the label's fields first and then asks. The last test swaps the shared
 * renderer for one without a usable font and puts it back.
 */
#include "engine/ui/Label.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/engine/ui/HeadlessScreen.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UIDrawer.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

// In design units, which on this screen are also pixels. A Han character is as wide as the font
// size, so the expected widths below are multiples of 40.
constexpr float kSize = 40;
const Color kGold = Color::FromBytes(0xE7, 0xD7, 0x2E);

// A 720×1280 headless screen under a UI root: one design unit is one device pixel, the origin at (360, 640).
struct LabelTest : HeadlessScreen {
    // The base's members are built before these, so the scene and its root already exist when the
    // label's node is made.
    Node* node = scene.CreateNode("Label", root);
    Label& label = node->AddComponent<Label>();
    DrawList list;

    // A fatal failure here keeps the test body from running, so the tests can use the device
    // without checking it again.
    void SetUp() override {
        ASSERT_TRUE(device);
        label.fontSize = kSize;
    }

    // The label's quads for one frame.
    const std::vector<Quad>& Fill() {
        // Emptied first, so the quads returned are those of this call alone. The result refers to
        // `list`: a later Fill changes what an earlier caller still holds.
        list.Clear();
        label.Fill(list, device.get());
        return list.Quads();
    }
    // The last quad is the text itself; with a shadow, the shadow comes before it. Null when the
    // label drew nothing.
    const Texture* TextureNow() {
        const auto& quads = Fill();
        return quads.empty() ? nullptr : quads.back().texture;
    }
    // A live view of counters that move on as labels work; a test that needs an earlier state
    // copies it first.
    static const TextRenderer::Stats& Stats() { return TextRenderer::Shared().GetStats(); }
    static int LineHeight(float pixelSize) {
        return TextRenderer::Shared().LineHeight({.pixelSize = static_cast<int>(pixelSize)});
    }
};

TEST_F(LabelTest, DrawsItsInkInsideItsRectangleAndNowhereElse) {
    label.width = 300;
    label.height = 120;
    label.color = kGold;
    label.SetText("字林奇旅");
    node->SetLocalPosition({50, 100, 0});
    device->Clear({0, 0, 0, 1});
    UIDrawer::Draw(scene, *device);
    const RgbImage frame = device->Capture();

    // World y points up and pixel y down: the centre (50, 100) lands on pixel (410, 540), and
    // taking off half of 300 by 120 gives left 260 and top 480.
    const int left = 360 + 50 - 150, top = 640 - 100 - 60;  // the rectangle in pixels
    int inside = 0, outside = 0, gold = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const auto* p = &frame.rgb[(static_cast<std::size_t>(y) * frame.width + x) * 3];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            const bool in = x >= left && x < left + 300 && y >= top && y < top + 120;
            ++(in ? inside : outside);
            // Glyph edges blend with the black background and come out darker, so they fail this
            // test and fully covered pixels pass. A difference of 2 per channel leaves room for
            // rounding.
            if (std::abs(p[0] - 0xE7) <= 2 && std::abs(p[1] - 0xD7) <= 2 && std::abs(p[2] - 0x2E) <= 2)
                ++gold;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(gold, 300);  // full coverage shows the label's colour itself
}

TEST_F(LabelTest, RasterisesOnlyWhenSomethingChanged) {
    label.SetText("[FF0000]字[-]林");
    EXPECT_EQ(label.plainText(), "字林");
    label.Fill(list, nullptr);
    EXPECT_TRUE(list.Quads().empty());  // no device, no texture

    const std::size_t before = Stats().rasterisations;
    const Texture* texture = TextureNow();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Stats().rasterisations, before + 1);
    // Steady frames neither lay out again nor even ask the renderer's cache.
    const TextRenderer::Stats steady = Stats();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(TextureNow(), texture);
    // Setting the text it already has must not count as a change, or code that sets its labels
    // every frame would pay for it every frame.
    label.SetText("[FF0000]字[-]林");
    EXPECT_EQ(TextureNow(), texture);
    EXPECT_EQ(Stats().layouts, steady.layouts);
    EXPECT_EQ(Stats().cacheHits, steady.cacheHits);
    EXPECT_EQ(Stats().rasterisations, before + 1);

    label.SetText("奇旅");
    // Drawn between the two changes so that each needs a rasterisation of its own. That makes the
    // 3 expected below: the first picture, the new text and the bold one.
    TextureNow();
    label.bold = true;
    TextureNow();
    EXPECT_EQ(Stats().rasterisations, before + 3);

    // A renderer reset needs new textures, but the pixels are still at hand.
    const std::size_t hits = Stats().cacheHits;
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    device->HandleEvent(reset);
    ASSERT_NE(TextureNow(), nullptr);
    // The texture is filled again from the renderer's cache, hence one more hit and no new
    // rasterisation.
    EXPECT_EQ(Stats().rasterisations, before + 3);
    EXPECT_EQ(Stats().cacheHits, hits + 1);
}

TEST_F(LabelTest, RasterisesAtTheScreensPixelSize) {
    label.overflow = LabelOverflow::ResizeFreely;
    label.SetText("字林奇旅");
    const Texture* small = TextureNow();
    ASSERT_NE(small, nullptr);
    const int width = small->Width(), height = small->Height();
    const Extent printed = label.printedSize();
    // One unit is one pixel here, so the texture's pixels and the printed size in units are the
    // same numbers.
    EXPECT_EQ(printed, (Extent{static_cast<float>(width), static_cast<float>(height)}));

    label.fontSize = 2 * kSize;
    const Texture* large = TextureNow();
    ASSERT_NE(large, nullptr);
    // Glyph measures are rounded to whole pixels, so twice the font size need not give exactly
    // twice the texture.
    EXPECT_NEAR(large->Width(), 2 * width, 2);
    EXPECT_NEAR(large->Height(), 2 * height, 2);

    // A window twice as high: twice the pixels, the same size on the design.
    label.fontSize = kSize;
    Screen::SetSize(1440, 2560);
    const Texture* sharp = TextureNow();
    ASSERT_NE(sharp, nullptr);
    EXPECT_NEAR(sharp->Width(), 2 * width, 2);
    // TextureNow has just refilled `list`, so this is the quad of the sharp texture: twice the
    // pixels, on a rectangle still measured in design units.
    EXPECT_NEAR(list.Quads().back().rect.width, printed.width, 1);
    EXPECT_NEAR(list.Quads().back().rect.height, printed.height, 1);
}

TEST_F(LabelTest, OverflowsClampOrResize) {
    const float line = static_cast<float>(LineHeight(kSize));
    const struct {
        LabelOverflow overflow;
        Extent printed;  // 15 Han characters, five to a 200-unit line
        Extent widget;
    } rows[] = {
        {LabelOverflow::ClampContent, {200, 2 * line}, {200, 130}},  // two lines fit in 130
        {LabelOverflow::ResizeHeight, {200, 3 * line}, {200, 3 * line}},
        {LabelOverflow::ResizeFreely, {15 * kSize, line}, {15 * kSize, line}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.overflow));
        label.overflow = row.overflow;
        // Set again for each row because UpdateLayout writes the size of a resizing label back:
        // after the ResizeHeight row the height is three lines, no longer 130.
        label.width = 200;
        label.height = 130;
        // Emptied in between so that the same fifteen characters count as a new text in each row.
        label.SetText("");
        label.SetText("一二三四五六七八九十一二三四五");
        EXPECT_EQ(label.printedSize(), row.printed);
        label.UpdateLayout();
        EXPECT_EQ((Extent{label.width, label.height}), row.widget);
    }
}

TEST_F(LabelTest, ShrinksTheTextUntilItFits) {
    label.overflow = LabelOverflow::ShrinkContent;
    label.width = 200;
    label.height = 60;
    label.SetText("一二三四五六七八九十");  // 400 units at full size
    const Extent printed = label.printedSize();
    EXPECT_LE(printed.width, 200);
    EXPECT_LE(printed.height, 60);
    EXPECT_GE(printed.width, 190);  // the largest size that fits: one line of ten characters

    // With one line allowed and height to spare, only the width limits the size: ten characters in
    // 200 units leave 20 for each, hence the line height of size 20 as the bound.
    label.maxLineCount = 1;
    label.height = 500;
    EXPECT_LE(label.printedSize().height, static_cast<float>(LineHeight(20)));
}

// The size a shrinking label settles on is the largest whose layout fits, whatever its first guess; a
// one-line text gets there in a few layouts, not a search over every size.
TEST_F(LabelTest, ShrinkingFindsTheLargestSizeThatFitsInFewLayouts) {
    label.overflow = LabelOverflow::ShrinkContent;
    // The line limit can decide the size. Ten characters in a width of 120 take three lines at
    // size 30, four to a line; with two lines allowed the size must drop to 24, where five fit on
    // a line.
    const struct {
        const char* text;
        float width, height;
        int maxLines;
    } cases[] = {
        {"字", 31, 31, 0},
        {"一二三四五六七八九十", 200, 60, 0},
        {"一二三四五六七八九十", 120, 200, 0},  // wraps onto more lines as it shrinks
        {"一二三四五六七八九十", 120, 200, 2},
        {"Tallyfern 字林", 90, 17, 0},
        {"一二三", 400, 3, 0},  // nothing fits: the smallest size
    };
    TextRenderer& renderer = TextRenderer::Shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label.width = c.width;
        label.height = c.height;
        label.maxLineCount = c.maxLines;
        label.SetText(c.text);
        // The answer is found the slow way, trying each size from 40 down to 2 and stopping at the
        // first that fits; when none does, 1 remains.
        int expected = 1;
        for (int size = static_cast<int>(kSize); size > 1; --size) {
            // Measured without a line limit, so that lineCount tells how many lines the text needs
            // at this size; the limit is then checked by hand.
            const TextExtent e =
                renderer.Measure(c.text, {.pixelSize = size, .maxWidth = static_cast<int>(c.width)});
            if (e.width <= c.width && e.height <= c.height &&
                (c.maxLines == 0 || e.lineCount <= static_cast<std::size_t>(c.maxLines))) {
                expected = size;
                break;
            }
        }
        const TextExtent fitted = renderer.Measure(
            c.text, {.pixelSize = expected, .maxWidth = static_cast<int>(c.width), .maxLines = c.maxLines});
        EXPECT_EQ(label.printedSize(),
                  (Extent{static_cast<float>(fitted.width), static_cast<float>(fitted.height)}));
    }

    label.maxLineCount = 0;
    label.width = 25;
    label.height = 25;
    // Counted from before SetText, so a layout made there or in printedSize is included. Stepping
    // down from 40 to a size that fits 25 units would take far more than four.
    const std::size_t before = Stats().layouts;
    label.SetText("奇");
    label.printedSize();
    EXPECT_LE(Stats().layouts - before, 4u);
}

// A label popping in from nothing costs nothing until it shows; a resizing one still keeps its size.
TEST_F(LabelTest, AtZeroScaleNothingIsFittedOrDrawnUntilItGrows) {
    label.overflow = LabelOverflow::ShrinkContent;
    label.width = label.height = 25;
    label.SetText("旅");
    node->SetLocalScale({0, 0, 0});
    const std::size_t layouts = Stats().layouts, drawn = Stats().rasterisations;
    EXPECT_TRUE(Fill().empty());
    EXPECT_EQ(Stats().layouts, layouts);
    EXPECT_EQ(Stats().rasterisations, drawn);

    // However small, a scale above zero makes the label visible, so now it is fitted and
    // rasterised, once.
    node->SetLocalScale({0.01f, 0.01f, 1});
    EXPECT_EQ(Fill().size(), 1u);
    EXPECT_EQ(Stats().rasterisations, drawn + 1);

    // One flat axis is enough to hide the label, yet its own size must still follow the text,
    // since other code may read the width.
    node->SetLocalScale({1, 0, 1});
    label.overflow = LabelOverflow::ResizeFreely;
    label.SetText("旅途");
    label.fontSize = 2 * kSize;
    EXPECT_TRUE(Fill().empty());
    EXPECT_EQ(label.width, label.printedSize().width);
    // Two characters at size 80 are about 160 wide. A width left over from size 40 would be about
    // 80 and fail against 120.
    EXPECT_GT(label.width, 3 * kSize);
}

TEST_F(LabelTest, APreparedLabelIsShownWithoutLayingOutOrRasterising) {
    label.overflow = LabelOverflow::ShrinkContent;
    label.width = 60;
    label.height = 25;
    label.SetText("字林奇旅");
    node->SetLocalScale({0, 0, 0});  // a hidden page's label, about to pop in
    const std::size_t layouts = Stats().layouts, drawn = Stats().rasterisations;
    // Prepare does the fitting and rasterising that Fill puts off while the scale is zero.
    label.Prepare(*device);
    EXPECT_GT(Stats().layouts, layouts);
    EXPECT_EQ(Stats().rasterisations, drawn + 1);

    // A scale other than 1, as in the middle of popping in: the prepared texture must serve here
    // too.
    node->SetLocalScale({0.8f, 0.8f, 1});
    const std::size_t preparedLayouts = Stats().layouts;
    const Texture* shown = TextureNow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Stats().layouts, preparedLayouts);
    EXPECT_EQ(Stats().rasterisations, drawn + 1);
    label.SetText("旅");
    EXPECT_NE(TextureNow(), nullptr);
    EXPECT_EQ(Stats().rasterisations, drawn + 2) << "a text changed after it was prepared is made again";
}

TEST_F(LabelTest, PlacesTheTextByAlignmentAndThePivotsRow) {
    label.overflow = LabelOverflow::ClampContent;
    label.width = 400;
    label.height = 200;
    label.SetText("字林");
    const struct {
        TextAlignment alignment;
        Pivot pivot;
        float x, y;  // where the text's box sits in the rectangle: 0 left or bottom, 1 right or top
    } rows[] = {
        {TextAlignment::Left, Pivot::TopLeft, 0, 1},
        {TextAlignment::Center, Pivot::Center, 0.5f, 0.5f},
        {TextAlignment::Right, Pivot::Bottom, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.alignment));
        label.alignment = row.alignment;
        label.pivot = row.pivot;
        const auto& quads = Fill();
        ASSERT_EQ(quads.size(), 1u);
        const Rect area = label.LocalRect(), text = quads[0].rect;
        // The space left over is shared out by the factor: text 80 wide in 400 leaves 320, so 0
        // starts it at the left edge, 0.5 starts it 160 in, and 1 puts it against the right edge.
        EXPECT_NEAR(text.x, area.x + row.x * (area.width - text.width), 0.5f);
        EXPECT_NEAR(text.y, area.y + row.y * (area.height - text.height), 0.5f);
    }
}

TEST_F(LabelTest, ShadowIsASecondQuadBelowAndRight) {
    label.SetText("字");
    label.effect = LabelEffect::Shadow;
    label.effectDistance = 2;
    label.color.a = 0.5f;
    const auto& quads = Fill();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, quads[1].texture);
    // The shadow is the first quad, so it is drawn first and lies under the text. Y points up, so
    // lower on the screen is a smaller y.
    EXPECT_FLOAT_EQ(quads[0].rect.x, quads[1].rect.x + 2);
    EXPECT_FLOAT_EQ(quads[0].rect.y, quads[1].rect.y - 2);
    // The shadow takes over the label's alpha, so a half-faded label has a half-faded shadow.
    EXPECT_EQ(quads[0].color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(LabelTest, ACopyDrawsWithATextureOfItsOwn) {
    label.SetText("字林");
    ASSERT_NE(TextureNow(), nullptr);
    Label* copy = scene.Instantiate(*node, root)->GetComponent<Label>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), "字林");
    DrawList copyList;
    copy->Fill(copyList, device.get());
    ASSERT_EQ(copyList.Quads().size(), 1u);
    EXPECT_NE(copyList.Quads()[0].texture, nullptr);
    // Both labels are alive here, so different addresses really mean two textures.
    EXPECT_NE(copyList.Quads()[0].texture, TextureNow());
}

// Points the shared fonts at a file that is no font, and back again afterwards.
struct BrokenFont {
    // Declared before `file`, whose initialiser writes into it.
    TemporaryFolder folder;
    std::filesystem::path file = folder.WriteFile("broken.ttf", "not a font");
    BrokenFont() {
        // The path is set before the reset, so the renderer made afterwards finds the broken file.
        setenv("TALLYFERN_FONT", file.c_str(), 1);
        TextRenderer::ResetShared();
    }
    // Runs when the test's scope ends, also after a failed assertion, so later tests get a working
    // font again.
    ~BrokenFont() {
        unsetenv("TALLYFERN_FONT");
        TextRenderer::ResetShared();
    }
};

TEST_F(LabelTest, WithoutAFontSaysSoAndDrawsNothing) {
    BrokenFont broken;
    LogCapture log;
    label.SetText("字林");
    EXPECT_TRUE(Fill().empty());
    // Without a font nothing can be measured, and the printed size is zero rather than a stale or
    // guessed one.
    EXPECT_EQ(label.printedSize(), Extent{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, broken.file.string()));
}

}  // namespace
}  // namespace engine
