/*
 * Holds the engine's software blending to SDL's own results, pixel for pixel. The tests make two
 * copies of one random picture, let SDL draw on one and the engine on the other, and compare them
 * whole; the device tests draw one scene twice and compare the captures. Seeds are fixed, so a
 * failure comes back with the same pixels. Layouts the blend does not take must be refused with
 * the target left alone.
 */
#include "engine/render/SoftwareBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// Surfaces come from SDL's allocator and have to go back through SDL_FreeSurface, not delete.
struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// An odd width: a row handled two, four or eight pixels at a time would leave some over at its
// end.
constexpr int kWidth = 61, kHeight = 9;

Surface RandomSurface(Uint32 format, std::mt19937& random) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    // Written as one run of pixels, which holds because 61 pixels of 4 bytes fill a row of 244
    // bytes with no padding.
    for (int i = 0; i < kWidth * kHeight; ++i) {
        std::uint32_t pixel = random();
        // Fully clear and fully opaque pixels are common in pictures, and SDL treats them apart.
        if (i % 5 == 0) pixel &= 0x00ffffff;
        // This comes after the clearing, so where both apply, as at pixel 35, the pixel ends up
        // opaque. The cleared ones keep their random colour bits.
        if (i % 7 == 0) pixel |= 0xff000000;
        pixels[i] = pixel;
    }
    return surface;
}

std::vector<std::uint32_t> PixelsOf(const SDL_Surface& surface) {
    // Relies on the unpadded rows of a 61-pixel-wide, 32-bit surface; one of another size must not
    // be passed in.
    const auto* pixels = static_cast<const std::uint32_t*>(surface.pixels);
    return {pixels, pixels + kWidth * kHeight};
}

// Every layout the blend reads, against SDL's own blit of the same tinted, blended copy.
TEST(SoftwareBlendTest, GivesSdlsPixelsForEveryTintAndLayout) {
    struct Layout {
        Uint32 format;
        PixelOrder order;
    };
    const Layout sources[] = {{SDL_PIXELFORMAT_ARGB8888, PixelOrder::Argb},
                              {SDL_PIXELFORMAT_ABGR8888, PixelOrder::Abgr}};
    const Layout targets[] = {{SDL_PIXELFORMAT_ARGB8888, PixelOrder::Argb},
                              {SDL_PIXELFORMAT_RGB888, PixelOrder::Xrgb}};
    // In turn: alpha alone, colour alone, colour with an alpha near nothing, black, and an alpha
    // of 0, under which the source adds nothing.
    const Tint tints[] = {
        {255, 255, 255, 128}, {231, 215, 46, 255}, {46, 185, 191, 3}, {0, 0, 0, 255}, {255, 127, 102, 0}};
    std::mt19937 random(7);
    for (const Layout& from : sources)
        for (const Layout& to : targets)
            for (const Tint tint : tints) {
                SCOPED_TRACE(testing::Message()
                             << SDL_GetPixelFormatName(from.format) << " onto "
                             << SDL_GetPixelFormatName(to.format) << ", tint " << int{tint.r} << " "
                             << int{tint.g} << " " << int{tint.b} << " " << int{tint.a});
                const Surface source = RandomSurface(from.format, random);
                const Surface bySdl = RandomSurface(to.format, random);
                // Converting to the format it already has is a plain copy, so both blends start
                // from the same target pixels.
                const Surface byUs(SDL_ConvertSurface(bySdl.get(), bySdl->format, 0));
                // SDL takes the tint as state of the source surface, while BlendAsSdl takes it as
                // an argument.
                SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceColorMod(source.get(), tint.r, tint.g, tint.b);
                SDL_SetSurfaceAlphaMod(source.get(), tint.a);
                ASSERT_EQ(SDL_BlitSurface(source.get(), nullptr, bySdl.get(), nullptr), 0);
                const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
                const bool blended = BlendAsSdl(static_cast<const std::uint32_t*>(source->pixels), kWidth,
                                                from.order, static_cast<std::uint32_t*>(byUs->pixels), kWidth,
                                                to.order, kWidth, kHeight, tint);
                EXPECT_EQ(blended,
                          !untinted || (from.order == PixelOrder::Abgr && to.order == PixelOrder::Argb));
                if (blended) {
                    EXPECT_EQ(PixelsOf(*byUs), PixelsOf(*bySdl));
                }
            }
}

// A stretch of one see-through colour, as SDL blends the stretched copy.
TEST(SoftwareBlendTest, OneTexelStandsForAStretchOfItsColour) {
    std::mt19937 random(11);
    const Surface bySdl = RandomSurface(SDL_PIXELFORMAT_ARGB8888, random);
    const Surface byUs(SDL_ConvertSurface(bySdl.get(), bySdl->format, 0));
    // The top byte is the alpha: 128, 255, 1 and 81. The targets carry over from one texel to the
    // next, so the single comparison at the end covers all four blends.
    for (const std::uint32_t texel : {0x8040a0e0u, 0xff102030u, 0x01ffffffu, 0x51160f06u}) {
        const Surface one(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888));
        // A fill writes the raw value without blending, so the surface holds this texel
        // throughout, alpha included.
        SDL_FillRect(one.get(), nullptr, texel);
        SDL_SetSurfaceBlendMode(one.get(), SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(one.get(), nullptr, bySdl.get(), nullptr), 0);
        // There is one source pixel in memory, hence the stride of 0 and the final true; stepping
        // on to a next pixel would read past texel.
        ASSERT_TRUE(BlendAsSdl(&texel, 0, PixelOrder::Abgr, static_cast<std::uint32_t*>(byUs->pixels), kWidth,
                               PixelOrder::Argb, kWidth, kHeight, {}, true));
    }
    EXPECT_EQ(PixelsOf(*byUs), PixelsOf(*bySdl));
}

TEST(SoftwareBlendTest, RefusesLayoutsItDoesNotRead) {
    std::uint32_t source = 0x80ffffff, target = 0;
    EXPECT_FALSE(BlendAsSdl(&source, 1, PixelOrder::Xrgb, &target, 1, PixelOrder::Argb, 1, 1, {0, 0, 0, 9}));
    EXPECT_FALSE(BlendAsSdl(&source, 1, PixelOrder::Argb, &target, 1, PixelOrder::Abgr, 1, 1, {0, 0, 0, 9}));
    // Argb onto Xrgb is taken with a tint, as the first test shows; with the default tint it is
    // refused.
    EXPECT_FALSE(BlendAsSdl(&source, 1, PixelOrder::Argb, &target, 1, PixelOrder::Xrgb, 1, 1, {}));
    // A refused call must not have written anything before it gave up.
    EXPECT_EQ(target, 0u);
}

// A blended fill over a picture, as SDL's software renderer draws it, for every alpha's handling.
TEST(SoftwareBlendTest, AFillGivesSdlsPixels) {
    struct Layout {
        Uint32 format;
        PixelOrder order;
    };
    const Layout targets[] = {{SDL_PIXELFORMAT_ARGB8888, PixelOrder::Argb},
                              {SDL_PIXELFORMAT_RGB888, PixelOrder::Xrgb}};
    // The alphas are a middling one, the two next to the ends (1 and 254) and 0.
    const Tint colors[] = {{20, 36, 52, 153}, {255, 255, 255, 1}, {231, 215, 46, 254}, {9, 200, 77, 0}};
    std::mt19937 random(11);
    for (const Layout& to : targets)
        for (const Tint color : colors) {
            SCOPED_TRACE(testing::Message()
                         << SDL_GetPixelFormatName(to.format) << ", colour " << int{color.r} << " "
                         << int{color.g} << " " << int{color.b} << " " << int{color.a});
            const Surface bySdl = RandomSurface(to.format, random);
            const Surface byUs(SDL_ConvertSurface(bySdl.get(), bySdl->format, 0));
            // The renderer draws straight into bySdl's pixels and does not own them, so destroying
            // it leaves the surface to be compared.
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.get());
            ASSERT_NE(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer, nullptr);
            // SDL queues its drawing commands; flushing carries them out before the pixels are
            // read.
            SDL_RenderFlush(renderer);
            SDL_DestroyRenderer(renderer);
            ASSERT_TRUE(BlendFillAsSdl(static_cast<std::uint32_t*>(byUs->pixels), kWidth, to.order, kWidth,
                                       kHeight, color));
            EXPECT_EQ(PixelsOf(*byUs), PixelsOf(*bySdl));
        }
    std::uint32_t target = 0;
    EXPECT_FALSE(BlendFillAsSdl(&target, 1, PixelOrder::Abgr, 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(target, 0u);
}

// The device's copy, placed, cut to a clip and to the screen, against the renderer's own.
TEST(SoftwareBlendTest, TheDevicesCopyMatchesTheRenderersWhereverItIsCut) {
    std::unique_ptr<RenderDevice> device =
        RenderDevice::Create({.headless = true, .width = 40, .height = 30});
    ASSERT_TRUE(device);
    std::mt19937 random(3);
    const Surface picture = RandomSurface(SDL_PIXELFORMAT_RGBA32, random);
    const std::unique_ptr<Texture> texture = device->CreateTexture(picture.get());
    ASSERT_TRUE(texture && texture->KeptPixels());
    const Tint tint{200, 90, 255, 170};
    struct Case {
        SDL_Rect source, target, clip;
    };
    // The first target spans x from -7 to 54 on a screen 40 wide, so it loses both sides. The
    // second ends at y 32 of 30 and loses two rows. The third is cut by its clip alone: the clip
    // starts 5 right and 2 down of the target, so copying has to start at source pixel (10, 4).
    const Case cases[] = {
        {{0, 0, kWidth, kHeight}, {-7, 3, kWidth, kHeight}, {0, 0, 40, 30}},
        {{5, 2, 20, 6}, {12, 26, 20, 6}, {0, 0, 40, 30}},
        {{5, 2, 20, 6}, {4, 4, 20, 6}, {9, 6, 8, 3}},
        {{0, 0, 10, 5}, {30, 0, 10, 5}, {0, 0, 10, 10}},  // clipped away
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "target " << test.target.x << "," << test.target.y);
        const auto draw = [&](bool ours) {
            SDL_SetRenderDrawColor(device->Renderer(), 20, 60, 90, 255);
            // The renderer's own pass leaves its clip set; it is lifted so that it does not reach
            // into the next drawing.
            SDL_RenderSetClipRect(device->Renderer(), nullptr);
            SDL_RenderClear(device->Renderer());
            if (ours) {
                EXPECT_TRUE(device->BlendCopy(*texture, test.source, test.target, test.clip, tint));
            } else {
                SDL_RenderSetClipRect(device->Renderer(), &test.clip);
                SDL_SetTextureColorMod(texture->Get(), tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(texture->Get(), tint.a);
                SDL_RenderCopy(device->Renderer(), texture->Get(), &test.source, &test.target);
            }
            return device->Capture().rgb;
        };
        // Both drawings start from the same cleared screen, so the order in which the two
        // arguments are evaluated does not matter.
        EXPECT_EQ(draw(true), draw(false));
    }
    // The screen's size is shared by the whole process; tests that run later find 720×1280 here.
    Screen::SetSize(720, 1280);
}

// The device's fill, cut to a clip and to the screen, against the renderer's own.
TEST(SoftwareBlendTest, TheDevicesFillMatchesTheRenderersWhereverItIsCut) {
    std::unique_ptr<RenderDevice> device =
        RenderDevice::Create({.headless = true, .width = 40, .height = 30});
    ASSERT_TRUE(device);
    std::mt19937 random(5);
    const Surface picture = RandomSurface(SDL_PIXELFORMAT_RGBA32, random);
    const std::unique_ptr<Texture> texture = device->CreateTexture(picture.get());
    const Tint color{200, 90, 255, 170};
    struct Case {
        SDL_Rect target, clip;
    };
    // The first target runs from x -7 to 43 and is cut on both sides, the second is cut by its
    // clip, and the third shares no pixel with its clip, which must still count as drawn.
    const Case cases[] = {
        {{-7, 3, 50, 9}, {0, 0, 40, 30}}, {{4, 4, 20, 6}, {9, 6, 8, 3}}, {{30, 0, 10, 5}, {0, 0, 10, 10}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "target " << test.target.x << "," << test.target.y);
        const auto draw = [&](bool ours) {
            // Lifted before the picture below is drawn; the clip of an earlier pass would leave
            // most of that picture out.
            SDL_RenderSetClipRect(device->Renderer(), nullptr);
            SDL_SetRenderDrawColor(device->Renderer(), 20, 60, 90, 255);
            SDL_RenderClear(device->Renderer());
            SDL_RenderCopy(device->Renderer(), texture->Get(), nullptr, nullptr);  // a varied picture below
            if (ours) {
                EXPECT_TRUE(device->BlendFill(test.target, test.clip, color));
            } else {
                SDL_RenderSetClipRect(device->Renderer(), &test.clip);
                // SDL's default for fills is no blending, which would write the colour solid in
                // spite of its alpha of 170.
                SDL_SetRenderDrawBlendMode(device->Renderer(), SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(device->Renderer(), color.r, color.g, color.b, color.a);
                SDL_RenderFillRect(device->Renderer(), &test.target);
            }
            return device->Capture().rgb;
        };
        EXPECT_EQ(draw(true), draw(false));
    }
    Screen::SetSize(720, 1280);
}

}  // namespace
}  // namespace engine
