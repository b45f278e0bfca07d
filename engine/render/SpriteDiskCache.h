#pragma once
// SpriteDiskCache: rasterised sprites kept on disk between runs, so a later start rasterises nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Coverage.h"
#include "engine/render/SpriteAtlas.h"

struct SDL_Surface;

namespace engine {

// One file per picture, named by a hash of its key: the sprite's name, the pixel size, the part of it
// (a window, for pictures cut to the screen), greyed or not, and the version, a hash of the SVG's text
// and of this build's version, so an edited sprite or a new build never reads an old picture. A file
// holds its whole key again, checked on reading, then the pixels as the texture is made from them
// (RGBA32, or the frame's ARGB8888 for a picture opaque throughout) and the picture's coverage tiles
// when it has them, so a warm start computes nothing per sprite; a file of an older layout does not
// match and is rewritten. Files are written
// to a temporary name and renamed, so a reader never sees half a file, and a file mapped by a reader is
// never changed under it; one that does not match its key or its size is ignored and replaced. A folder
// that cannot be made or written is logged once, and the cache then only misses. Main thread only.
class SpriteDiskCache {
public:
    // $XDG_CACHE_HOME/korvalen/tallyfern/sprites, or ~/.cache/korvalen/tallyfern/sprites; nullopt with
    // neither variable set.
    static std::optional<std::filesystem::path> DefaultFolder();

    explicit SpriteDiskCache(std::filesystem::path folder);

    struct Key {
        std::string_view name;
        std::uint64_t version = 0;
        int width = 0, height = 0;                                    // the pixels stored
        int windowX = 0, windowY = 0, fullWidth = 0, fullHeight = 0;  // the part of the whole raster
        bool greyed = false;
    };
    struct Picture {
        // A large picture's pixels are the file's own, mapped: a texture is made straight from them,
        // where reading them first would write every page of a fresh buffer twice. Declared before the
        // surface, so it is unmapped after it.
        std::shared_ptr<const void> mapping;
        SurfacePtr pixels;  // RGBA32 or ARGB8888; a mapped picture's are read-only
        std::optional<Coverage> coverage;
    };
    // Pictures from this many bytes on are mapped rather than read.
    static constexpr std::size_t kMappedBytes = 256 * 1024;

    // The stored picture, or nullopt on a miss.
    std::optional<Picture> Read(const Key& key) const;
    // Stores an RGBA32 or ARGB8888 surface of key.width × key.height and its tiles, when given; false
    // (logged once) when it cannot.
    bool Write(const Key& key, SDL_Surface& surface, const Coverage* coverage);

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path FileOf(const std::string& key) const;

    std::filesystem::path folder_;
    mutable bool problemLogged_ = false;
    bool folderReady_ = false;
};

// FNV-1a, 64 bits.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ULL);

}  // namespace engine
