/*
 * Draws SVG sprites from a temporary resource folder on a small headless screen and checks pixels,
 * quads and the amount of rasterising. Pictures come from the shared sprite atlas, whose Clear
 * also starts its counter again from zero; the fixture clears it before and after each test, so
 * counts can be compared with plain numbers. Tests that look at pixels go through Render, while
 * those about texture sizes or prefetching call Fill on the sprite directly, in a chosen order of
 * scales or positions. Prefetching runs on a worker, so such tests wait until nothing is
 * outstanding before they judge the result.
 */
#include "engine/ui/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/engine/ui/HeadlessScreen.h"

#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UIDrawer.h"

namespace engine {
namespace {

const Rgb kBackground{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

// The pixels of a block, row by row.
std::vector<std::uint8_t> Block(const RgbImage& image, int left, int top, int size) {
    std::vector<std::uint8_t> block;
    for (int y = top; y < top + size; ++y) {
        // Rows are copied byte for byte, so two blocks are equal only if each pixel is. The block
        // has to lie inside the image.
        const auto* row = &image.rgb[(static_cast<std::size_t>(y) * image.width + left) * 3];
        block.insert(block.end(), row, row + size * 3);
    }
    return block;
}

// White shows a tint unchanged, so the expected pixel is the tint itself.
constexpr const char* kWhiteSvg =
    R"(<svg width="4" height="4"><rect width="4" height="4" fill="#FFFFFF"/></svg>)";
// Red, green, blue and white quarters, clockwise from the top left.
constexpr const char* kQuartersSvg = R"(<svg width="40" height="40">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/>
  <rect x="20" y="0" width="20" height="20" fill="#00FF00"/>
  <rect x="20" y="20" width="20" height="20" fill="#FFFFFF"/>
  <rect x="0" y="20" width="20" height="20" fill="#0000FF"/>
</svg>)";
// A white card with round corners and a blue rim, sliced so its corners keep their shape.
constexpr const char* kCardSvg = R"(<svg width="40" height="40" data-slice="12 12 12 12">
  <rect x="0" y="0" width="40" height="40" rx="11" fill="#0000FF"/>
  <rect x="3" y="3" width="34" height="34" rx="8" fill="#FFFFFF"/>
</svg>)";

// A 200×200 headless screen whose camera shows one world unit per pixel, the origin at (100, 100).
class SpriteTest : public testing::Test {
protected:
    // The files are in place before the root points at them, and the atlas is cleared afterwards
    // so that no picture from an earlier root is reused.
    SpriteTest() {
        folder_.WriteFile("assets/sprites/white.svg", kWhiteSvg);
        folder_.WriteFile("assets/sprites/quarters.svg", kQuartersSvg);
        folder_.WriteFile("assets/sprites/card.svg", kCardSvg);
        Resources::SetRoot(folder_ / "assets");
        SpriteAtlas::Shared().Clear();
        // Half the height the camera shows: 200 units on 200 pixels, one unit to a pixel.
        camera_.orthographicSize = 100;
    }
    // The body runs before the members are destroyed, so the folder still exists while the atlas
    // lets go of its pictures. The screen returns to the size the other fixtures expect.
    ~SpriteTest() override {
        SpriteAtlas::Shared().Clear();
        Resources::SetRoot({});
        Screen::SetSize(720, 1280);
    }

    // The sprite sits at the origin, so its centre is pixel (100, 100): one of 100 by 60 covers x
    // 50 to 149 and y 70 to 129.
    Sprite& Add(const std::string& name, float width, float height) {
        auto& sprite = scene_.CreateNode(name)->AddComponent<Sprite>();
        sprite.spriteName = name;
        sprite.width = width;
        sprite.height = height;
        return sprite;
    }
    // Steps the scene by one frame before drawing, so changes made by the test have been taken up.
    RgbImage Render() {
        scene_.Step(1.0 / 60);
        device_->Clear({0, 0, 0, 1});
        UIDrawer::Draw(scene_, *device_);
        return device_->Capture();
    }
    // Pictures made since the atlas was last cleared.
    static std::size_t Rasterised() { return SpriteAtlas::Shared().RasteriseCount(); }

    TemporaryFolder folder_;
    // Declared before the scene and so destroyed after it: the sprites go while the device is
    // still there.
    std::unique_ptr<RenderDevice> device_ =
        RenderDevice::Create({.headless = true, .width = 200, .height = 200});
    Scene scene_;
    Camera& camera_ = scene_.CreateNode("camera")->AddComponent<Camera>();
};

TEST_F(SpriteTest, TintedWhiteFillsItsRectangleAndNothingElse) {
    ASSERT_TRUE(device_);
    Add("white", 100, 60).color = Color::FromBytes(255, 0, 0);
    const RgbImage image = Render();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool inside = x >= 50 && x < 150 && y >= 70 && y < 130;
            // Fatal on purpose: the first wrong pixel ends the test instead of reporting up to
            // 40,000 of them.
            ASSERT_EQ(PixelAt(image, x, y), inside ? kRed : kBackground) << x << ", " << y;
        }
}

TEST_F(SpriteTest, FlipsMirrorThePicture) {
    ASSERT_TRUE(device_);
    struct Case {
        Sprite::Flip flip;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // Each row lists where the four colours end up; a horizontal flip swaps left and right, a
    // vertical one top and bottom, and both together turn the picture by half.
    const Case cases[] = {
        {Sprite::Flip::None, kRed, kGreen, kBlue, kWhite},
        {Sprite::Flip::Horizontal, kGreen, kRed, kWhite, kBlue},
        {Sprite::Flip::Vertical, kBlue, kWhite, kRed, kGreen},
        {Sprite::Flip::Both, kWhite, kBlue, kGreen, kRed},
    };
    Sprite& sprite = Add("quarters", 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flip));
        sprite.flip = c.flip;
        const RgbImage image = Render();
        // The sprite covers 50 to 149 both ways, so 75 and 125 are the middles of its quarters,
        // well away from blended edges.
        EXPECT_EQ(PixelAt(image, 75, 75), c.topLeft);
        EXPECT_EQ(PixelAt(image, 125, 75), c.topRight);
        EXPECT_EQ(PixelAt(image, 75, 125), c.bottomLeft);
        EXPECT_EQ(PixelAt(image, 125, 125), c.bottomRight);
    }
}

TEST_F(SpriteTest, SlicedSpritesKeepTheirCornersAtEveryWidth) {
    ASSERT_TRUE(device_);
    Sprite& card = Add("card", 100, 60);
    card.type = Sprite::Type::Sliced;
    const RgbImage narrow = Render();
    card.width = 160;
    const RgbImage wide = Render();

    // Corners: the 12-pixel blocks at each corner of the card (x from 50 or 20, y from 70).
    EXPECT_EQ(Block(narrow, 50, 70, 12), Block(wide, 20, 70, 12));
    // The right corners start 12 pixels before the card's right edge: 150 − 12 = 138 when narrow,
    // 180 − 12 = 168 when wide. The lower ones start at 130 − 12 = 118.
    EXPECT_EQ(Block(narrow, 138, 70, 12), Block(wide, 168, 70, 12));
    EXPECT_EQ(Block(narrow, 50, 118, 12), Block(wide, 20, 118, 12));
    EXPECT_EQ(Block(narrow, 138, 118, 12), Block(wide, 168, 118, 12));
    // Edges keep their rim, the middle is stretched white, and nothing is drawn past the card.
    EXPECT_EQ(PixelAt(wide, 100, 71), kBlue);
    // The rim is 3 pixels wide and starts at x 20, so 21 is its middle; 19 and 180 below are the
    // first columns outside the card.
    EXPECT_EQ(PixelAt(wide, 21, 100), kBlue);
    EXPECT_EQ(PixelAt(wide, 100, 100), kWhite);
    EXPECT_EQ(PixelAt(wide, 19, 100), kBackground);
    EXPECT_EQ(PixelAt(wide, 180, 100), kBackground);

    // Drawn whole and stretched instead, the corners would change shape.
    card.type = Sprite::Type::Simple;
    // Whole, the 40-pixel picture is stretched four times in width but only one and a half times
    // in height, which distorts the round corners.
    EXPECT_NE(Block(Render(), 20, 70, 12), Block(wide, 20, 70, 12));
}

TEST_F(SpriteTest, GreyedSpritesDrawInGreyUnderTheirTint) {
    ASSERT_TRUE(device_);
    Sprite& sprite = Add("quarters", 100, 100);
    sprite.greyed = true;
    RgbImage image = Render();
    for (const auto [x, y] : {std::array{75, 75}, {125, 75}, {75, 125}, {125, 125}}) {
        const Rgb pixel = PixelAt(image, x, y);
        EXPECT_EQ(pixel.r, pixel.g) << x << ", " << y;
        EXPECT_EQ(pixel.g, pixel.b) << x << ", " << y;
    }
    // Grey follows brightness, and green is brighter than red; a plain average of the channels
    // would make the two equal.
    EXPECT_NE(PixelAt(image, 75, 75), PixelAt(image, 125, 75));  // red and green stay told apart

    // Greying comes first and the tint after it, so a greyed sprite can still be coloured: white
    // stays white and then takes the red.
    sprite.color = Color::FromBytes(255, 0, 0);
    image = Render();
    EXPECT_EQ(PixelAt(image, 125, 125), kRed);  // the white quarter, greyed white, tinted
}

TEST_F(SpriteTest, RasterisesOnlyWhenWhatItShowsChanged) {
    ASSERT_TRUE(device_);
    Sprite& sprite = Add("quarters", 100, 100);
    Render();
    const std::size_t first = Rasterised();
    EXPECT_EQ(first, 1u);

    // Steady frames, tints and moves need no new picture; neither does a twin of the same size.
    Render();
    sprite.color = Color::FromBytes(10, 200, 30, 128);
    sprite.GetNode().SetLocalPosition({12, -7, 0});
    // Same name, size and look, so the atlas hands it the picture that is already there.
    Add("quarters", 100, 100);
    Render();
    EXPECT_EQ(Rasterised(), first);

    struct Change {
        const char* what;
        void (*apply)(Sprite&, RenderDevice&);
    };
    // The changes add up: by the reset the sprite is 120 wide, greyed and named \"white\", while
    // the twin still shows the first picture.
    const Change changes[] = {
        {"width", [](Sprite& s, RenderDevice&) { s.width = 120; }},
        {"greyed", [](Sprite& s, RenderDevice&) { s.greyed = true; }},
        {"name", [](Sprite& s, RenderDevice&) { s.spriteName = "white"; }},
        {"renderer reset",
         [](Sprite&, RenderDevice& device) {
             SDL_Event reset{};
             reset.type = SDL_RENDER_DEVICE_RESET;
             device.HandleEvent(reset);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::size_t before = Rasterised();
        change.apply(sprite, *device_);
        // Rendered twice so that a picture made again on each frame would show up in the count.
        Render();
        Render();
        EXPECT_GE(Rasterised(), before + 1);
        EXPECT_LE(Rasterised(), before + 2);  // a reset rebuilds the twin too
    }
}

TEST_F(SpriteTest, RastersMatchTheDevicePixelsTheyCover) {
    ASSERT_TRUE(device_);
    struct Case {
        const char* what;
        float orthographicSize;
        float scale;
        Sprite::Type type;
        int pixels;  // the texture's width
    };
    // A simple sprite's texture is its width in device pixels, with the scale snapped up to a
    // quarter octave: 1.1 becomes 2^0.25 ≈ 1.189, so 100 units give 119 pixels. Snapping up means
    // the picture is shrunk a little and not enlarged. A sliced one uses the SVG's own 40 pixels
    // times the screen's factor, whatever the widget's width.
    const Case cases[] = {
        {"one pixel per unit", 100, 1, Sprite::Type::Simple, 100},
        {"a doubled screen", 50, 1, Sprite::Type::Simple, 200},
        {"half scale", 100, 0.5f, Sprite::Type::Simple, 50},
        {"0.45 snaps up to 0.5", 100, 0.45f, Sprite::Type::Simple, 50},
        {"0.9 snaps up to 1", 100, 0.9f, Sprite::Type::Simple, 100},
        {"1.1 snaps up to a quarter octave", 100, 1.1f, Sprite::Type::Simple, 119},
        {"sliced: its own size", 100, 1, Sprite::Type::Sliced, 40},
        {"sliced on a doubled screen", 50, 1, Sprite::Type::Sliced, 80},
    };
    Sprite& sprite = Add("card", 100, 100);
    DrawList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera_.orthographicSize = c.orthographicSize;
        sprite.GetNode().SetLocalScale({c.scale, c.scale, 1});
        sprite.type = c.type;
        list.Clear();
        sprite.Fill(list, device_.get());
        ASSERT_FALSE(list.Quads().empty());
        EXPECT_EQ(list.Quads()[0].texture->Width(), c.pixels);
        // Slicing gives three columns by three rows: four corners, four edges and the middle.
        EXPECT_EQ(list.Quads().size(), c.type == Sprite::Type::Sliced ? 9u : 1u);
    }
    list.Clear();
    sprite.Fill(list, nullptr);
    EXPECT_TRUE(list.Quads().empty()) << "no device, nothing to draw with";
}

TEST_F(SpriteTest, AFlatSpriteIsAPlainFillOfItsColourUnderTheTint) {
    ASSERT_TRUE(device_);
    folder_.WriteFile(
        "assets/sprites/teal.svg",
        R"(<svg width="4" height="4"><rect width="4" height="4" fill="#00FFFF" fill-opacity="0.5"/></svg>)");
    // Far larger than the screen, so rasterising it at full size would be a real cost.
    Sprite& sprite = Add("teal", 3000, 3000);
    // Halves green and alpha so that the tint can be told from the fill: cyan at half opacity
    // becomes (0, 0.5, 1, 0.25).
    sprite.color = {1, 0.5f, 1, 0.5f};
    DrawList list;
    for (const bool greyed : {false, true}) {
        SCOPED_TRACE(greyed);
        sprite.greyed = greyed;
        list.Clear();
        sprite.Fill(list, device_.get());
        ASSERT_EQ(list.Quads().size(), 1u);
        const Quad& quad = list.Quads()[0];
        // No texture means the quad is filled with its colour alone.
        EXPECT_EQ(quad.texture, nullptr);
        EXPECT_EQ(quad.rect.width, 3000);
        // With the usual weights of 0.299, 0.587 and 0.114, cyan comes to 0.587 + 0.114 ≈ 0.70.
        // The tint then halves green to 0.35.
        const float green = greyed ? 0.70f : 1;  // cyan's luminance when greyed
        EXPECT_NEAR(quad.color.r, greyed ? 0.70f : 0, 0.01f);
        EXPECT_NEAR(quad.color.g, 0.5f * green, 0.01f);
        EXPECT_NEAR(quad.color.b, greyed ? 0.70f : 1, 0.01f);
        EXPECT_NEAR(quad.color.a, 0.25f, 0.01f);
    }
    EXPECT_LE(Rasterised(), 2u) << "a pixel of each variant, never the full size";
}

TEST_F(SpriteTest, AGrowingSpriteHasItsOwnSizeRasterisedAheadOfReachingIt) {
    ASSERT_TRUE(device_);
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    Sprite& sprite = Add("quarters", 100, 100);
    DrawList list;
    const auto drawAt = [&](float scale) {
        sprite.GetNode().SetLocalScale({scale, scale, 1});
        list.Clear();
        sprite.Fill(list, device_.get());
    };
    drawAt(0);
    EXPECT_TRUE(list.Quads().empty());
    EXPECT_EQ(Rasterised(), 0u) << "scaled to nothing, it needs no picture yet";
    // Drawn twice at one scale, so the second draw sees no growth and has no reason to prefetch.
    drawAt(0.3f);
    drawAt(0.3f);
    EXPECT_EQ(atlas.PrefetchesOutstanding() + atlas.PrefetchesReady(), 0u)
        << "a still sprite asks for nothing";
    drawAt(0.5f);  // popping in
    while (atlas.PrefetchesOutstanding() > 0) std::this_thread::yield();
    // Growing from 0.3 to 0.5 made the sprite ask for its full-size picture. The wait above let
    // the worker finish it, so this draw must not have to wait.
    drawAt(1);
    // Taken finished; the worker may already be making the step past it, so rasterisations are not counted.
    EXPECT_EQ(atlas.PrefetchesWaited(), 0u) << "its own size was ready";
    EXPECT_GE(atlas.PrefetchesReady(), 1u);
    EXPECT_EQ(list.Quads()[0].texture->Width(), 100);
}

TEST_F(SpriteTest, APreparedSpritePopsInWithoutRasterisingAndNothingPastItsSize) {
    ASSERT_TRUE(device_);
    // Steps are quarter octaves up to 1. The first one not below 0.8 is 2^-0.25 ≈ 0.84, and 1
    // follows.
    EXPECT_EQ(Sprite::GrowthSteps(0.8f), (std::vector<float>{std::exp2(-0.25f), 1}));
    // From 2^-3 to 2^0 there are twelve quarter octaves, which makes 13 sizes with both ends.
    EXPECT_EQ(Sprite::GrowthSteps(0).size(), 13u) << "an eighth of its size up to all of it";
    EXPECT_EQ(Sprite::GrowthSteps(1), std::vector<float>{1});

    SpriteAtlas& atlas = SpriteAtlas::Shared();
    Sprite& simple = Add("quarters", 100, 100);
    Sprite& sliced = Add("card", 150, 90);
    sliced.type = Sprite::Type::Sliced;
    for (Sprite* sprite : {&simple, &sliced})
        for (const float factor : Sprite::GrowthSteps(0)) EXPECT_GE(sprite->Prepare(*device_, factor), 0);
    const std::size_t prepared = Rasterised();
    // 13 sizes for each of the two sprites, 26 in all: no step was shared or skipped.
    EXPECT_EQ(prepared, 2 * Sprite::GrowthSteps(0).size());
    EXPECT_EQ(simple.Prepare(*device_), 0) << "made already";

    DrawList list;
    // Mostly between the steps, so each has to be served by the next one up: 0.55 by 2^-0.75 ≈
    // 0.59, for example. 0.1 lies below the smallest step and still must not cause a new picture.
    for (const float scale : {0.f, 0.1f, 0.3f, 0.55f, 0.8f, 0.97f, 1.f})
        for (Sprite* sprite : {&simple, &sliced}) {
            sprite->GetNode().SetLocalScale({scale, scale, 1});
            list.Clear();
            sprite->Fill(list, device_.get());
        }
    while (atlas.PrefetchesOutstanding() > 0) std::this_thread::yield();
    EXPECT_EQ(Rasterised(), prepared) << "every step was made, and none past its own size";
    EXPECT_EQ(atlas.PrefetchesWaited(), 0u);
}

// A backdrop three screens wide: at rest only the screen's columns are rasterised; sliding sideways it
// needs them all, which a sprite told of the slide beforehand makes once, on its first frame.
TEST_F(SpriteTest, AWideSpriteIsCutToTheScreenUnlessItIsToldItWillSlide) {
    ASSERT_TRUE(device_);
    DrawList list;
    // Moves the sprite in from the right and notes the texture's width at each stop. At x 200 its
    // 600 units run from -100 to 500, so its left edge just meets the screen's.
    const auto slide = [&](Sprite& sprite) {
        std::vector<int> widths;
        for (const float x : {200.f, 150.f, 100.f, 0.f}) {
            sprite.GetNode().SetLocalPosition({x, 0, 0});
            list.Clear();
            sprite.Fill(list, device_.get());
            widths.push_back(list.Quads().at(0).texture->Width());
        }
        return widths;
    };
    Sprite& resting = Add("quarters", 600, 100);
    list.Clear();
    resting.Fill(list, device_.get());
    EXPECT_LT(list.Quads().at(0).texture->Width(), 300) << "the screen's columns only";

    // Drops the resting sprite's picture and starts the count again; otherwise the next sprite
    // could reuse it.
    SpriteAtlas::Shared().Clear();
    const std::vector<int> unannounced = slide(Add("quarters", 600, 100));
    EXPECT_LT(unannounced.front(), 600);
    EXPECT_EQ(unannounced.back(), 600);
    EXPECT_EQ(Rasterised(), 2u) << "the screen's part, then the whole once it moved";

    SpriteAtlas::Shared().Clear();
    Sprite& announced = Add("quarters", 600, 100);
    // Told before the first Fill, so the whole width is made at once and the cut version is not
    // made at all.
    announced.ExpectSideways();
    EXPECT_EQ(slide(announced), std::vector<int>(4, 600));
    EXPECT_EQ(Rasterised(), 1u);
}

TEST_F(SpriteTest, UnknownSpritesDrawNothingAndWarnOnce) {
    ASSERT_TRUE(device_);
    LogCapture log;
    Sprite& sprite = Add("nowhere", 100, 100);
    for (int frame = 0; frame < 3; ++frame) {
        const RgbImage image = Render();
        EXPECT_EQ(PixelAt(image, 100, 100), kBackground);
    }
    // Three frames looked for the missing sprite, but the warning is logged once and does not fill
    // the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'nowhere'"));
    // Without a picture there is no size to take, so it reports failure and leaves the width as it
    // was.
    EXPECT_FALSE(sprite.MakePixelPerfect());
    EXPECT_EQ(sprite.width, 100);
}

TEST_F(SpriteTest, PixelPerfectTakesTheSpritesOwnSize) {
    // Starts at a size that is neither the picture's nor square, so the 40 by 40 below can only
    // come from the SVG.
    Sprite& sprite = Add("card", 7, 9);
    ASSERT_TRUE(sprite.MakePixelPerfect());
    EXPECT_EQ(sprite.width, 40);
    EXPECT_EQ(sprite.height, 40);
    ASSERT_TRUE(sprite.Info());
    // The border is read from the SVG's data-slice attribute.
    EXPECT_EQ(sprite.Info()->border, (SliceBorder{12, 12, 12, 12}));
}

}  // namespace
}  // namespace engine
