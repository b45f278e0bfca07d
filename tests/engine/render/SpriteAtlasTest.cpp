/*
 * Tests the path of a sprite from SVG file to texture: Find reads its size and slice border,
 * Rasterise gives its pixels, and Get gives a texture kept under name, size, greying and window.
 * The atlas's counters show which way a picture came: rasterised afresh, taken from memory,
 * prefetched by the worker or read from the disk cache. The fixture gives each test its own asset
 * folder, device and atlas. Separate atlases sharing one cache folder stand for successive starts
 * of the game, and the last of the fixture-free checks goes over the shipped sprites.
 */
#include "engine/render/SpriteAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// The repository's own sprites; this file lives in tests/engine/render.
const std::filesystem::path kShippedSprites =
    std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "sprites";

// Left half red, right half blue, whatever size it is drawn at.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/>
  <rect x="20" y="0" width="20" height="20" fill="#0000FF"/>
</svg>)";

// Channels as ints, so that tests can subtract them without wrapping round at 0.
struct Rgba {
    int r, g, b, a;
    friend bool operator==(Rgba, Rgba) = default;
};

// Expects four bytes a pixel, in memory order red, green, blue, alpha, and rows pitch bytes apart.
// Coordinates are not checked against the surface.
Rgba PixelAt(const SDL_Surface& surface, int x, int y) {
    const auto* p =
        static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Sprites in a temporary asset root, drawn by a fresh atlas on a headless device.
class SpriteAtlasTest : public testing::Test {
protected:
    // The folder, the device and the atlas are built before this body; the root is set here, ahead
    // of the first sprite asked for.
    SpriteAtlasTest() {
        Resources::SetRoot(folder_ / "assets");
        WriteSprite("halves", kHalves);
    }
    // The asset root is shared by the whole process and the folder goes with the fixture, so the
    // root must not go on pointing there.
    ~SpriteAtlasTest() override { Resources::SetRoot({}); }

    // Also writes over a sprite that exists, which is how the tests edit one while an atlas still
    // remembers the old text.
    void WriteSprite(const std::string& name, const std::string& svg) const {
        folder_.WriteFile("assets/sprites/" + name + ".svg", svg);
    }

    TemporaryFolder folder_;
    // Declared before atlas_ and so destroyed after it: the textures the atlas holds are released
    // while their renderer still exists.
    std::unique_ptr<RenderDevice> device_ =
        RenderDevice::Create({.headless = true, .width = 64, .height = 64});
    SpriteAtlas atlas_;
};

TEST_F(SpriteAtlasTest, RasterisesToFillTheAskedSize) {
    ASSERT_TRUE(device_);
    struct Case {
        int width, height;
    };
    // None of these has the picture's own 2:1 shape, so a drawing that kept its proportions would
    // leave margins at the corners tested.
    for (const Case c : {Case{64, 64}, Case{128, 128}, Case{128, 40}, Case{10, 90}}) {
        SCOPED_TRACE(testing::Message() << c.width << "×" << c.height);
        const auto texture = atlas_.Get(*device_, "halves", c.width, c.height);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(texture->Height(), c.height);

        // Stretched, not fitted: each half fills its half of the picture to the edges.
        const SurfacePtr surface = atlas_.Rasterise("halves", c.width, c.height);
        ASSERT_TRUE(surface);
        EXPECT_EQ(PixelAt(*surface, 0, 0), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(PixelAt(*surface, c.width - 1, c.height - 1), (Rgba{0, 0, 255, 255}));
    }
}

TEST_F(SpriteAtlasTest, RasterisesOnlyOnACacheMiss) {
    ASSERT_TRUE(device_);
    const auto first = atlas_.Get(*device_, "halves", 64, 64);
    // The same pointer, and the count still at 1: the second request was met from the cache.
    EXPECT_EQ(atlas_.Get(*device_, "halves", 64, 64), first);
    EXPECT_EQ(atlas_.RasteriseCount(), 1u);

    // Every part of the key makes its own texture.
    EXPECT_NE(atlas_.Get(*device_, "halves", 64, 32), first);
    EXPECT_NE(atlas_.Get(*device_, "halves", 64, 64, true), first);
    EXPECT_EQ(atlas_.RasteriseCount(), 3u);
    EXPECT_EQ(atlas_.CachedTextures(), 3u);

    // A reset renderer invalidates what was made before it.
    SDL_Event reset{};
    // SDL sends this event when the contents of render targets are lost; handing it to the device
    // stands in for a real loss.
    reset.type = SDL_RENDER_TARGETS_RESET;
    device_->HandleEvent(reset);
    // first still holds the old texture, so the new one cannot turn up at the same address by
    // chance.
    EXPECT_NE(atlas_.Get(*device_, "halves", 64, 64), first);
    EXPECT_EQ(atlas_.RasteriseCount(), 4u);
    // Still three: the remade texture took its old entry's place and was not added beside it.
    EXPECT_EQ(atlas_.CachedTextures(), 3u);
}

TEST_F(SpriteAtlasTest, KeepsToItsBudgetWithoutTakingTexturesFromTheirHolders) {
    ASSERT_TRUE(device_);
    // A budget of 8192 bytes. The three textures take 4096, 3968 and 3840 bytes, 11904 in all;
    // without the oldest, 7808 are left, so two fit.
    SpriteAtlas small(2 * 32 * 32 * 4);
    const auto oldest = small.Get(*device_, "halves", 32, 32);
    small.Get(*device_, "halves", 32, 31);
    small.Get(*device_, "halves", 32, 30);
    EXPECT_EQ(small.CachedTextures(), 2u);
    EXPECT_LE(small.CachedBytes(), std::size_t{2 * 32 * 32 * 4});
    EXPECT_TRUE(oldest->Get());  // still alive for its holder

    // The least recently asked for went first.
    small.Get(*device_, "halves", 32, 30);
    // The newest is still cached and the count stays at 3; the 32×32 one was dropped, so asking
    // for it below brings the count to 4.
    EXPECT_EQ(small.RasteriseCount(), 3u);
    small.Get(*device_, "halves", 32, 32);
    EXPECT_EQ(small.RasteriseCount(), 4u);
}

TEST_F(SpriteAtlasTest, ReadsEachFileOnceUntilCleared) {
    ASSERT_TRUE(device_);
    ASSERT_TRUE(atlas_.Get(*device_, "halves", 8, 8));
    // The file changes under the atlas, yet until Clear both the pixels and the size come from the
    // text read first.
    WriteSprite("halves", R"(<svg width="4" height="4"><rect width="4" height="4" fill="#00FF00"/></svg>)");
    EXPECT_EQ(PixelAt(*atlas_.Rasterise("halves", 8, 8), 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(atlas_.Find("halves")->width, 40);

    atlas_.Clear();
    EXPECT_EQ(atlas_.CachedTextures(), 0u);
    EXPECT_EQ(PixelAt(*atlas_.Rasterise("halves", 8, 8), 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(atlas_.Find("halves")->width, 4);
}

TEST_F(SpriteAtlasTest, GreyedCopiesAreDesaturatedAndKeepTheirAlpha) {
    WriteSprite(
        "faded",
        R"(<svg width="4" height="4"><rect width="4" height="4" fill="#FF0000" fill-opacity="0.5"/></svg>)");
    const SurfacePtr grey = atlas_.Rasterise("faded", 4, 4, true);
    ASSERT_TRUE(grey);
    const Rgba pixel = PixelAt(*grey, 2, 2);
    EXPECT_EQ(pixel.r, pixel.g);
    EXPECT_EQ(pixel.g, pixel.b);
    // Full red greys to about 0.299 × 255 = 76. A value already multiplied by the half alpha would
    // be about 38 and fail here, so the colour must be stored unmultiplied.
    EXPECT_GT(pixel.r, 40);
    EXPECT_LT(pixel.r, 120);  // red's luminance, not white
    EXPECT_NEAR(pixel.a, 128, 1);
}

TEST_F(SpriteAtlasTest, AFlatFillIsOneSmallTextureForEverySizeAndOnlyIfItIsFlat) {
    ASSERT_TRUE(device_);
    struct Case {
        const char* name;
        const char* body;  // inside <svg width="4" height="4" viewBox="0 0 4 4">
        bool flat;
    };
    // Being flat takes a single plain rectangle over the whole viewBox. "faded" reaches past the
    // edges and still counts; "short" leaves a strip of 0.1. The circle does not count although it
    // covers everything: its radius is 3 and the corners lie 2.83 from its centre.
    const Case cases[] = {
        {"plain", R"(<rect width="4" height="4" fill="#FFFFFF"/>)", true},
        {"faded", R"(<rect x="-1" y="0" width="6" height="4" fill="#336699" fill-opacity="0.5"/>)", true},
        {"rounded", R"(<rect width="4" height="4" rx="1" fill="#FFFFFF"/>)", false},
        {"stroked", R"(<rect width="4" height="4" fill="#FFFFFF" stroke="#000000"/>)", false},
        {"short", R"(<rect width="4" height="3.9" fill="#FFFFFF"/>)", false},
        {"two", R"(<rect width="4" height="4" fill="#FFFFFF"/><rect width="1" height="1"/>)", false},
        {"circle", R"(<circle cx="2" cy="2" r="3" fill="#FFFFFF"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSprite(c.name,
                    std::string(R"(<svg width="4" height="4" viewBox="0 0 4 4">)") + c.body + "</svg>");
        const auto large = atlas_.Get(*device_, c.name, 300, 200);
        ASSERT_TRUE(large);
        if (!c.flat) {
            EXPECT_EQ(large->Width(), 300);
            continue;
        }
        EXPECT_LE(large->Width(), SpriteAtlas::kFlatSide);
        EXPECT_LE(large->Height(), SpriteAtlas::kFlatSide);
        EXPECT_EQ(atlas_.Get(*device_, c.name, 900, 40, false, PixelWindow{100, 0, 300, 40}), large)
            << "any size and part is the same few pixels";
        EXPECT_NE(atlas_.Get(*device_, c.name, 300, 200, true), large) << "greyed is another picture";
        // The few pixels are those of the full size, corners included.
        const SurfacePtr small = atlas_.Rasterise(c.name, 4, 4);
        const SurfacePtr whole = atlas_.Rasterise(c.name, 300, 200);
        ASSERT_TRUE(small && whole);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{299, 199}, std::pair{150, 100}})
            EXPECT_EQ(PixelAt(*whole, x, y), PixelAt(*small, 1, 1));
    }
}

// The texture copied to the top left of the cleared screen, read back as RGB.
struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};
// Drawn at its own size over black, so a see-through texture reads back darkened. The fixture's
// screen is 64×64; what lies beyond that is not captured.
RgbImage Shown(RenderDevice& device, const Texture& texture) {
    device.Clear({0, 0, 0, 1});
    const SDL_Rect target{0, 0, texture.Width(), texture.Height()};
    SDL_RenderCopy(device.Renderer(), texture.Get(), nullptr, &target);
    return device.Capture();
}
// Three bytes a pixel and no padding between rows: (2, 16) in an image 64 wide starts at byte (16
// × 64 + 2) × 3 = 3078. The point must lie inside the image.
Rgb ShownAt(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}
// Spins until the worker has finished all its jobs. On an atlas made without a worker it would not
// return while a prefetch is queued.
void WaitForTheWorker(const SpriteAtlas& atlas) {
    while (atlas.PrefetchesOutstanding() > 0) std::this_thread::yield();
}

TEST_F(SpriteAtlasTest, APrefetchedPictureFinishedByTheWorkerIsTakenWithoutWaiting) {
    ASSERT_TRUE(device_);
    atlas_.Prefetch("halves", 64, 32);
    WaitForTheWorker(atlas_);
    // Counted before any Get, so it was the worker that rasterised it.
    EXPECT_EQ(atlas_.RasteriseCount(), 1u);

    const auto texture = atlas_.Get(*device_, "halves", 64, 32);
    ASSERT_TRUE(texture);
    EXPECT_EQ(atlas_.RasteriseCount(), 1u) << "Get only made the texture";
    // A prefetch counts as ready if it was finished when Get came for it, and as waited if it was
    // not.
    EXPECT_EQ(atlas_.PrefetchesReady(), 1u);
    EXPECT_EQ(atlas_.PrefetchesWaited(), 0u);
    EXPECT_EQ(texture->Width(), 64);
    const RgbImage image = Shown(*device_, *texture);
    // The halves meet at column 32, so columns 2 and 61 lie well clear of any blending between the
    // colours.
    EXPECT_EQ(ShownAt(image, 2, 16), (Rgb{255, 0, 0}));
    EXPECT_EQ(ShownAt(image, 61, 16), (Rgb{0, 0, 255}));

    // Asked again, cached or on its way: nothing more is rasterised.
    atlas_.Prefetch("halves", 64, 32);
    EXPECT_EQ(atlas_.PrefetchesOutstanding(), 0u);
    EXPECT_EQ(atlas_.Get(*device_, "halves", 64, 32), texture);
    EXPECT_EQ(atlas_.RasteriseCount(), 1u);
}

TEST_F(SpriteAtlasTest, APictureAskedForBeforeItsPrefetchIsDoneStillHasTheRightPixels) {
    ASSERT_TRUE(device_);
    // Queued jobs stay untouched here, which makes the case of a Get overtaking its prefetch
    // certain instead of a matter of timing.
    SpriteAtlas unhurried(SpriteAtlas::kDefaultBudgetBytes, false);  // no worker: nothing is ready early
    unhurried.Prefetch("halves", 64, 32);
    unhurried.Prefetch("halves", 64, 32, true);
    EXPECT_EQ(unhurried.RasteriseCount(), 0u);

    // The greyed picture was queued second; Get makes it at once and leaves the plain one in the
    // queue.
    const auto greyed = unhurried.Get(*device_, "halves", 64, 32, true);
    ASSERT_TRUE(greyed);
    EXPECT_EQ(unhurried.PrefetchesWaited(), 1u);
    EXPECT_EQ(unhurried.RasteriseCount(), 1u) << "only the picture asked for";
    const Rgb grey = ShownAt(Shown(*device_, *greyed), 2, 16);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);

    const auto plain = unhurried.Get(*device_, "halves", 64, 32);
    ASSERT_TRUE(plain);
    EXPECT_EQ(unhurried.RasteriseCount(), 2u) << "each made once";
    EXPECT_EQ(ShownAt(Shown(*device_, *plain), 2, 16), (Rgb{255, 0, 0}));
    // A job leaves the queue when its picture is taken, even if Get had to do the work.
    EXPECT_EQ(unhurried.PrefetchesOutstanding(), 0u);
}

TEST_F(SpriteAtlasTest, PrefetchedPicturesAreKeptApartBySizePartAndGreying) {
    ASSERT_TRUE(device_);
    // Columns 32 to 63 of the 64-wide picture, which is just its blue half.
    const PixelWindow rightHalf{32, 0, 32, 32};
    atlas_.Prefetch("halves", 64, 32);
    atlas_.Prefetch("halves", 64, 32, true);
    atlas_.Prefetch("halves", 32, 32);
    atlas_.Prefetch("halves", 64, 32, false, rightHalf);
    WaitForTheWorker(atlas_);
    // Four requests under one name gave four pictures; had any two shared a key, fewer would have
    // been made.
    EXPECT_EQ(atlas_.RasteriseCount(), 4u);

    struct Case {
        const char* what;
        int width, height;
        bool greyed;
        std::optional<PixelWindow> window;
        int textureWidth;
        Rgb left;  // the texture's first columns
    };
    // Red's share of the luminance: 0.299 × 255 is about 76, the same in all three channels.
    const Rgb greyRed{76, 76, 76};
    // Asked for in another order than prefetched. Two textures are 32 wide and two are 64, so
    // width alone would not show a mix-up; the left columns tell the pairs apart, blue from red
    // and grey from red.
    const Case cases[] = {
        {"the window", 64, 32, false, rightHalf, 32, {0, 0, 255}},
        {"greyed", 64, 32, true, std::nullopt, 64, greyRed},
        {"narrower", 32, 32, false, std::nullopt, 32, {255, 0, 0}},
        {"plain", 64, 32, false, std::nullopt, 64, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto texture = atlas_.Get(*device_, "halves", c.width, c.height, c.greyed, c.window);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), c.textureWidth);
        const Rgb left = ShownAt(Shown(*device_, *texture), 1, 16);
        EXPECT_NEAR(left.r, c.left.r, 1);
        EXPECT_NEAR(left.g, c.left.g, 1);
        EXPECT_NEAR(left.b, c.left.b, 1);
    }
    // All four came from finished prefetches, and fetching them rasterised nothing more.
    EXPECT_EQ(atlas_.PrefetchesReady(), 4u);
    EXPECT_EQ(atlas_.RasteriseCount(), 4u);

    // A flat fill is never worth a job.
    WriteSprite("plain", R"(<svg width="4" height="4"><rect width="4" height="4" fill="#FFFFFF"/></svg>)");
    atlas_.Prefetch("plain", 2000, 2000);
    EXPECT_EQ(atlas_.PrefetchesOutstanding(), 0u);
    EXPECT_EQ(atlas_.RasteriseCount(), 4u);
}

TEST_F(SpriteAtlasTest, ReadsSizeAndSliceBorderFromTheRootElement) {
    // Holds what the reader must cope with: an XML declaration ahead of the root, a size with a
    // unit, and slice numbers parted by commas or spaces. The viewBox is a tenth of the size; if
    // it were ignored, the 12×8 rectangle would cover about 2 of 24 columns, and the bottom right
    // pixel checked below would be clear.
    WriteSprite("card", R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="120px" height="80" data-slice="10 20, 30 40" viewBox="0 0 12 8">
  <rect width="12" height="8" fill="#FFFFFF"/>
</svg>)");
    const SpriteInfo* card = atlas_.Find("card");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, 120);
    EXPECT_EQ(card->height, 80);
    EXPECT_EQ(card->border, (SliceBorder{10, 20, 30, 40}));
    // The viewBox maps the drawing onto the whole picture.
    EXPECT_EQ(PixelAt(*atlas_.Rasterise("card", 24, 16), 23, 15), (Rgba{255, 255, 255, 255}));
}

TEST_F(SpriteAtlasTest, BadSpritesAreLoggedOnceByNameAndDrawNothing) {
    ASSERT_TRUE(device_);
    struct Case {
        const char* name;
        const char* svg;  // nullptr: no file at all
        const char* logged;
        bool usable;  // still drawn, without the part that was wrong
    };
    // In "slice_too_wide" two opposite borders of 3 make 6, more than the picture's 4;
    // "slice_short" has three numbers where four are needed. Both lose the border but keep the
    // picture.
    const Case cases[] = {
        {"missing", nullptr, "Sprite 'missing' not found", false},
        {"not_svg", "just some text", "no well-formed <svg> start tag", false},
        {"unclosed", R"(<svg width="4" height="4)", "no well-formed <svg> start tag", false},
        {"sizeless", R"(<svg viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)",
         "positive width and height", false},
        {"percent", R"(<svg width="100%" height="4"></svg>)", "positive width and height", false},
        {"slice_too_wide",
         R"(<svg width="4" height="4" data-slice="3 0 3 0"><rect width="4" height="4"/></svg>)",
         "drawn unsliced", true},
        {"slice_short", R"(<svg width="4" height="4" data-slice="1 1 1"><rect width="4" height="4"/></svg>)",
         "drawn unsliced", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null svg writes no file, so the lookup itself is what fails.
        if (c.svg) WriteSprite(c.name, c.svg);
        // A new capture for each case, so the count of 1 below belongs to this sprite alone.
        LogCapture log;
        // Six requests in three rounds, as a game asks again each frame; the one warning shows
        // that the failure is remembered.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(atlas_.Find(c.name) != nullptr, c.usable);
            EXPECT_EQ(atlas_.Get(*device_, c.name, 8, 8) != nullptr, c.usable);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.name));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged));
        if (c.usable) {
            EXPECT_TRUE(atlas_.Find(c.name)->border.Empty());
        }
    }
    LogCapture log;
    // A good sprite with a width of 0 gives no texture and a warning.
    EXPECT_FALSE(atlas_.Get(*device_, "halves", 0, 8));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot rasterise at 0×8"));
}

TEST(ShippedSprites, EveryOneLoadsAndRasterises) {
    // The root is the folder above, because sprites are looked up in "sprites" below the asset
    // root.
    Resources::SetRoot(kShippedSprites.parent_path());
    SpriteAtlas atlas;
    LogCapture log;
    std::vector<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(kShippedSprites))
        if (entry.path().extension() == ".svg") shipped.push_back(entry.path().stem().string());
    ASSERT_FALSE(shipped.empty());
    for (const std::string& name : shipped) {
        SCOPED_TRACE(name);
        const SpriteInfo* info = atlas.Find(name);
        ASSERT_TRUE(info);
        // Drawn at the size its own file states.
        const SurfacePtr surface =
            atlas.Rasterise(name, static_cast<int>(info->width), static_cast<int>(info->height));
        ASSERT_TRUE(surface);
        bool drawn = false;
        // Both loops stop at the first pixel with any alpha; one is enough to show that the sprite
        // is not blank.
        for (int y = 0; y < surface->h && !drawn; ++y)
            for (int x = 0; x < surface->w && !drawn; ++x) drawn = PixelAt(*surface, x, y).a > 0;
        EXPECT_TRUE(drawn) << "nothing visible";
    }
    // Checked before the list below is looked up, so it speaks for the shipped files alone.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // The names the game asks for.
    const char* used[] = {
        "star_yellow_s", "star_dark_s", "icon-complete", "icon-progress", "tile_bg0",      "tile_bg",
        "tile_bg2",      "tile_bg3",    "tile_tip",      "hand",          "btn_primary",   "btn_secondary",
        "btn_round",     "btn_back",    "btn_hint",      "btn_ads",       "btn_share",     "btn_settings",
        "btn_close",     "icon_coin",   "icon_star",     "icon_lock",     "icon_sound_on", "icon_sound_off",
        "panel",         "panel_dark",  "dialog",        "bar_bg",        "bar_fill",      "bg_home",
        "bg_game",       "toast",       "cell_stage",    "cell_level",    "white",         "logo_leaf"};
    for (const char* name : used) EXPECT_TRUE(atlas.Find(name)) << name;
    // Finding the sprite is not enough for these: one that had lost its data-slice would still
    // load, with an empty border.
    for (const char* sliced : {"btn_primary", "btn_secondary", "panel", "panel_dark", "dialog", "bar_bg",
                               "bar_fill", "toast", "cell_stage"})
        EXPECT_FALSE(atlas.Find(sliced)->border.Empty()) << sliced;
    Resources::SetRoot({});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A circle and a diagonal: edges whose anti-aliasing a window must reproduce.
constexpr const char* kShapes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100" viewBox="0 0 300 100">
  <circle cx="140" cy="50" r="45" fill="#33AA66"/>
  <path d="M0 100 L300 0 L300 20 Z" fill="#AA3366" fill-opacity="0.5"/>
</svg>)";

// Over the window's columns but its first and last, where the reader gathers what lies beyond the edge.
int LargestDifference(const SDL_Surface& whole, const SDL_Surface& part, int offsetX, int offsetY) {
    int largest = 0;
    for (int y = 0; y < part.h; ++y)
        for (int x = 1; x + 1 < part.w; ++x) {
            // The part's (x, y) is the whole's (x + offsetX, y + offsetY): with an offset of 170,
            // the part's column 1 is held against column 171.
            const Rgba a = PixelAt(whole, x + offsetX, y + offsetY), b = PixelAt(part, x, y);
            for (const int d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

TEST_F(SpriteAtlasTest, AWindowHoldsTheWholePicturesPixelsThere) {
    WriteSprite("shapes", kShapes);
    const SurfacePtr whole = atlas_.Rasterise("shapes", 600, 200);
    // At 600×200 the drawing is doubled: the circle spans columns 190 to 370, wholly inside the
    // window's 170 to 420, and the diagonal runs out through both sides.
    const SurfacePtr part = atlas_.Rasterise("shapes", 600, 200, false, PixelWindow{170, 0, 250, 200});
    ASSERT_TRUE(whole && part);
    ASSERT_EQ(part->w, 250);
    ASSERT_EQ(part->h, 200);
    EXPECT_LE(LargestDifference(*whole, *part, 170, 0), 3) << "the reader's rounding at most";

    // The window would end at column 900 of 600, which leaves 100 columns from 500 on.
    const SurfacePtr cut = atlas_.Rasterise("shapes", 600, 200, false, PixelWindow{500, 0, 400, 200});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->w, 100) << "a window past the edge is cut to the picture";
    EXPECT_NE(atlas_.Get(*device_, "shapes", 600, 200, false, PixelWindow{0, 0, 300, 200}).get(),
              atlas_.Get(*device_, "shapes", 600, 200).get())
        << "a window is a texture of its own";
}

TEST_F(SpriteAtlasTest, TheDiskCacheServesALaterAtlasUntilTheSpriteChanges) {
    const std::filesystem::path cache = folder_ / "cache";
    atlas_.UseDiskCache(cache);
    // Nothing is in the folder yet, so this one is rasterised and its pixels are written there for
    // the next atlas.
    const SurfacePtr first = atlas_.Rasterise("halves", 40, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(atlas_.RasteriseCount(), 1u);

    SpriteAtlas later;  // the next start
    later.UseDiskCache(cache);
    // A new atlas has nothing in memory, so a count of 0 with one hit means that the pixels came
    // from the file.
    const SurfacePtr read = later.Rasterise("halves", 40, 20);
    ASSERT_TRUE(read);
    EXPECT_EQ(later.RasteriseCount(), 0u);
    EXPECT_EQ(later.DiskCacheHits(), 1u);
    EXPECT_EQ(PixelAt(*read, 5, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(*read, 35, 5), (Rgba{0, 0, 255, 255}));
    later.Rasterise("halves", 40, 20, true);
    EXPECT_EQ(later.RasteriseCount(), 1u) << "greyed is another picture";

    // Edited: the old picture is never shown again.
    WriteSprite("halves", std::string(kHalves).replace(std::string(kHalves).find("#FF0000"), 7, "#00FF00"));
    // Name and size are as before, so it is the sprite's changed text that must keep the old file
    // from being used.
    SpriteAtlas edited;
    edited.UseDiskCache(cache);
    EXPECT_EQ(PixelAt(*edited.Rasterise("halves", 40, 20), 5, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(edited.RasteriseCount(), 1u);

    // A damaged file is rasterised afresh and replaced.
    for (const auto& file : std::filesystem::directory_iterator(cache))
        std::filesystem::resize_file(file.path(), std::filesystem::file_size(file.path()) / 2);
    // The cached files are now cut to half their length; reading one must end in a fresh picture,
    // not in half of one.
    SpriteAtlas damaged;
    damaged.UseDiskCache(cache);
    EXPECT_EQ(PixelAt(*damaged.Rasterise("halves", 40, 20), 5, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(damaged.RasteriseCount(), 1u);
    // The hit shows that the damaged file was replaced and not just passed over.
    SpriteAtlas repaired;
    repaired.UseDiskCache(cache);
    repaired.Rasterise("halves", 40, 20);
    EXPECT_EQ(repaired.DiskCacheHits(), 1u);

    // So is one longer than its picture.
    for (const auto& file : std::filesystem::directory_iterator(cache))
        std::ofstream(file.path(), std::ios::binary | std::ios::app) << '!';
    // One byte too many is enough for a file to be refused, though the picture's own bytes are all
    // there.
    SpriteAtlas grown;
    grown.UseDiskCache(cache);
    EXPECT_EQ(PixelAt(*grown.Rasterise("halves", 40, 20), 5, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(grown.DiskCacheHits(), 0u);
}

// A warm start computes nothing per picture: the tiles come back with the pixels, and an opaque picture
// comes back in the frame's order yet reads the same through Rasterise.
TEST_F(SpriteAtlasTest, TheDiskCacheKeepsCoverageAndRefusesAnOlderLayout) {
    WriteSprite("left", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/>
</svg>)");
    const std::filesystem::path cache = folder_ / "cache";
    atlas_.UseDiskCache(cache);
    // The red half ends at column 256, on a border of the 64-pixel tiles: four columns of tiles
    // are opaque and four empty, so the kept coverage has something to tell apart.
    const auto fresh = atlas_.Get(*device_, "left", 512, 256);
    ASSERT_TRUE(fresh && fresh->GetCoverage());
    ASSERT_TRUE(atlas_.Get(*device_, "halves", 512, 256));
    EXPECT_EQ(atlas_.RasteriseCount(), 2u);

    // Plays one later start with a new atlas on the same folder; rasterised is how many pictures
    // it may have to make itself. A failed ASSERT leaves just this lambda, and the test goes on
    // after it.
    const auto warmStart = [&](std::size_t rasterised) {
        SpriteAtlas later;
        later.UseDiskCache(cache);
        const auto left = later.Get(*device_, "left", 512, 256);
        const auto halves = later.Get(*device_, "halves", 512, 256);
        ASSERT_TRUE(left && halves && left->GetCoverage() && halves->GetCoverage());
        EXPECT_EQ(later.RasteriseCount(), rasterised);
        EXPECT_EQ(left->GetCoverage()->Tiles(), fresh->GetCoverage()->Tiles());
        EXPECT_TRUE(halves->GetCoverage()->AllOpaque());
        // The opaque picture is the one stored in the frame's order; if that order showed through
        // here, red and blue would be swapped.
        const SurfacePtr read = later.Rasterise("halves", 512, 256);
        ASSERT_TRUE(read);
        EXPECT_EQ(PixelAt(*read, 5, 5), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(PixelAt(*read, 500, 5), (Rgba{0, 0, 255, 255}));
    };
    warmStart(0);

    // Files of the layout before this one: refused, rasterised afresh and rewritten.
    for (const auto& file : std::filesystem::directory_iterator(cache)) {
        // Opened for reading as well as writing, which keeps the contents; writing alone would
        // empty the file.
        std::fstream old(file.path(), std::ios::binary | std::ios::in | std::ios::out);
        // Steps over the 17 characters of the header's text and changes the one character after
        // them, leaving the rest of the file as it was.
        old.seekp(std::string_view("tallyfern sprite ").size());
        old << '1';
    }
    // Both files are refused and both pictures made again; the 0 that follows shows that they were
    // written back in the present layout.
    warmStart(2);
    warmStart(0);
}

TEST_F(SpriteAtlasTest, ACacheFolderThatCannotBeMadeIsLoggedOnceAndSpritesStillDraw) {
    // A plain file stands where a folder is needed, so nothing can be created below it.
    folder_.WriteFile("in-the-way", "a file where the folder should be");
    atlas_.UseDiskCache(folder_ / "in-the-way" / "sprites");
    // The capture starts after UseDiskCache, so the one warning has to come from the drawing that
    // follows.
    LogCapture log;
    EXPECT_TRUE(atlas_.Rasterise("halves", 40, 20));
    // Another size, so the first picture cannot serve for it: the atlas goes on drawing without a
    // cache and does not warn again.
    EXPECT_TRUE(atlas_.Rasterise("halves", 20, 10));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot make the folder"));
}

}  // namespace
}  // namespace engine
