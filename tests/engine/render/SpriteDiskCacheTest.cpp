/*
 * Writes small and large pictures into a disk cache in a temporary folder, reads them back under
 * the same key and compares pixels and tile coverage exactly. The pictures are drawn in code, so
 * each expected result can be rebuilt without image files. The last test covers refusal: a write
 * whose picture or tiles do not fit the key, and a read of a file whose tile data was damaged on
 * purpose.
 */
#include "engine/render/SpriteDiskCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

// 150×70 by default, so three columns and two rows of tiles: the left tile column opaque, the rest clear.
SurfacePtr Picture(Uint32 format, int width = 150, int height = 70, Uint8 red = 200) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            // The colour edge sits on a tile boundary: 150 pixels split into 64 + 64 + 22 and 70
            // into 64 + 6. No tile is therefore partly opaque and partly clear.
            const Uint32 pixel = x < 64 ? SDL_MapRGBA(surface->format, red, 100, 50, 255)
                                        : SDL_MapRGBA(surface->format, 0, 0, 0, 0);
            // Rows are stepped by pitch, which may exceed width times four. The fixed four bytes
            // mean that only formats with 32-bit pixels may be passed in.
            std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &pixel, 4);
        }
    return surface;
}

// Compares row by row over the visible width only, since the two surfaces may have different
// pitches and padding bytes are no part of the picture.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.format->format != b.format->format || a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch, static_cast<std::size_t>(a.w) * 4))
            return false;
    return true;
}

constexpr SpriteDiskCache::Key kKey{"picture", 7, 150, 70, 0, 0, 150, 70, false};

TEST(SpriteDiskCacheTest, APictureComesBackInItsOwnPixelOrderWithItsTiles) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888})
        for (const bool withTiles : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << SDL_GetPixelFormatName(format) << (withTiles ? " with" : " without") << " tiles");
            TemporaryFolder folder;
            SpriteDiskCache cache(folder.Path());
            const SurfacePtr picture = Picture(format);
            // The tiles are taken from an RGBA32 drawing even when the stored picture is ARGB8888.
            // Both show the same image, so the same tiles describe either.
            const Coverage coverage = Coverage::Of(*Picture(SDL_PIXELFORMAT_RGBA32));
            ASSERT_TRUE(cache.Write(kKey, *picture, withTiles ? &coverage : nullptr));
            const auto read = cache.Read(kKey);
            ASSERT_TRUE(read);
            EXPECT_TRUE(SamePixels(*read->pixels, *picture));
            ASSERT_EQ(read->coverage.has_value(), withTiles);
            if (withTiles) {
                EXPECT_EQ(read->coverage->Tiles(), coverage.Tiles());
            }
        }
}

// Large pictures come back in the file's own pages, which stay as they were read while the picture lives,
// though the file be replaced meanwhile.
TEST(SpriteDiskCacheTest, ALargePictureIsReadFromItsFileAndOutlivesTheFilesReplacement) {
    constexpr SpriteDiskCache::Key key{"large", 7, 400, 300, 0, 0, 400, 300, false};
    // 400 * 300 * 4 is 480000 bytes. Should the threshold rise above that, this stops the build,
    // as the mapping expected below would no longer be due.
    static_assert(std::size_t{400} * 300 * 4 >= SpriteDiskCache::kMappedBytes);
    TemporaryFolder folder;
    SpriteDiskCache cache(folder.Path());
    const SurfacePtr first = Picture(SDL_PIXELFORMAT_ARGB8888, 400, 300);
    const Coverage coverage = Coverage::Of(*Picture(SDL_PIXELFORMAT_RGBA32, 400, 300));
    ASSERT_TRUE(cache.Write(key, *first, &coverage));
    const auto read = cache.Read(key);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->mapping);
    EXPECT_TRUE(SamePixels(*read->pixels, *first));
    EXPECT_EQ(read->coverage->Tiles(), coverage.Tiles());

    // Same key and size but red 10 instead of 200, so any new byte showing through the earlier
    // mapping would break the comparison with the first picture.
    const SurfacePtr second = Picture(SDL_PIXELFORMAT_ARGB8888, 400, 300, 10);
    ASSERT_TRUE(cache.Write(key, *second, &coverage));
    EXPECT_TRUE(SamePixels(*read->pixels, *first));
    const auto again = cache.Read(key);
    ASSERT_TRUE(again);
    EXPECT_TRUE(SamePixels(*again->pixels, *second));
}

TEST(SpriteDiskCacheTest, PicturesAndTilesThatCannotBeTheKeysAreRefused) {
    TemporaryFolder folder;
    SpriteDiskCache cache(folder.Path());
    LogCapture log;
    // Coverage of a picture 300 wide has five tile columns where the key's 150 needs three.
    const Coverage otherSize =
        Coverage::Of(*SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 300, 70, 32, SDL_PIXELFORMAT_RGBA32)));
    EXPECT_FALSE(cache.Write(kKey, *Picture(SDL_PIXELFORMAT_RGBA32), &otherSize));
    EXPECT_FALSE(cache.Write(kKey, *Picture(SDL_PIXELFORMAT_RGB888), nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "does not match its key"));

    // A tile of no known kind in the file: the picture is made afresh rather than drawn from it.
    const Coverage coverage = Coverage::Of(*Picture(SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(cache.Write(kKey, *Picture(SDL_PIXELFORMAT_RGBA32), &coverage));
    // Shows that the file reads well before the damage, so the later refusal can only come from
    // the changed byte.
    ASSERT_TRUE(cache.Read(kKey));
    for (const auto& file : std::filesystem::directory_iterator(folder.Path())) {
        std::fstream stored(file.path(), std::ios::binary | std::ios::in | std::ios::out);
        // The pixels are the last 150 * 70 * 4 = 42000 bytes, so one byte further back is the end
        // of the tile data. Opening for both input and output keeps the rest of the file as it
        // was.
        stored.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file.path()) - 150 * 70 * 4 - 1));
        stored << '\x07';
    }
    // Each stream closes at the end of its loop pass, so the changed byte has reached the file by
    // now.
    EXPECT_FALSE(cache.Read(kKey));
}

}  // namespace
}  // namespace engine
