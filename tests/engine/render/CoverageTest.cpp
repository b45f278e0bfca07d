#include "engine/render/Coverage.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = Coverage::Kind;

TEST(CoverageTest, EachTileIsEmptyOpaqueOrMixedAndTheLastOnesMayBeCutShort) {
    // 150×70: three columns of tiles (the last 22 wide) and two rows (the last 6 high).
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 150, 70, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const auto paint = [&](int x0, int y0, int x1, int y1, Uint8 alpha) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x * 4 + 3] = alpha;
    };
    paint(0, 0, 150, 70, 0);
    paint(0, 0, 64, 64, 255);    // tile (0, 0): opaque throughout
    paint(64, 0, 128, 64, 255);  // tile (1, 0): opaque but for one see-through pixel
    paint(100, 10, 101, 11, 254);
    paint(128, 64, 150, 70, 255);  // the small corner tile (2, 1): opaque
    paint(0, 64, 1, 65, 255);      // tile (0, 1): one opaque pixel in clear ones

    const Coverage coverage = Coverage::Of(*surface);
    SDL_FreeSurface(surface);
    ASSERT_EQ(coverage.Columns(), 3);
    ASSERT_EQ(coverage.Rows(), 2);
    EXPECT_EQ(coverage.At(0, 0), Kind::Opaque);
    EXPECT_EQ(coverage.At(1, 0), Kind::Mixed);
    EXPECT_EQ(coverage.At(2, 0), Kind::Empty);
    EXPECT_EQ(coverage.At(0, 1), Kind::Mixed);
    EXPECT_EQ(coverage.At(1, 1), Kind::Empty);
    EXPECT_EQ(coverage.At(2, 1), Kind::Opaque);
    EXPECT_FALSE(coverage.AllOpaque());
}

TEST(CoverageTest, AnOpaquePictureIsOpaqueThroughout) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
    EXPECT_TRUE(Coverage::Of(*surface).AllOpaque());
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
