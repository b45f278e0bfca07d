/*
 * Saves rasterised pictures to disk and loads them again, one file per key. Read and Write turn
 * the key into the same text, which gives the file name through a hash and is also stored in the
 * file, and they share one byte order: magic line, key line, Layout, tiles, pixels. Read treats
 * any mismatch as a miss and returns nothing. Write fills a temporary file and renames it into
 * place; it alone changes the object's state, the folder and logging flags.
 */
#include "engine/render/SpriteDiskCache.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/io/DataFolder.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Read compares this with the file's first bytes, so a change to the byte order needs a new text
// here to turn old files into misses.
constexpr std::string_view kMagic = "tallyfern sprite 2\n";

// After the key: the pixel format and the number of coverage tiles that follow it (none, or one a
// byte for every tile), then the pixels.
struct Layout {
    std::uint32_t format = 0;
    std::uint32_t tiles = 0;
};

// Both formats take four bytes a pixel, which the size sums in Read and Write rely on.
bool Storable(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_ARGB8888;
}

// For example "coin|00000000000000ff|64x32|0,0 of 64x32|colour" for version 255.
std::string KeyText(const SpriteDiskCache::Key& key) {
    return fmt::format("{}|{:016x}|{}x{}|{},{} of {}x{}|{}", key.name, key.version, key.width, key.height,
                       key.windowX, key.windowY, key.fullWidth, key.fullHeight,
                       key.greyed ? "grey" : "colour");
}

}  // namespace

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

std::optional<fs::path> SpriteDiskCache::DefaultFolder() {
    const std::optional<fs::path> cache = CacheFolder();
    return cache ? std::optional(*cache / "sprites") : std::nullopt;
}

SpriteDiskCache::SpriteDiskCache(fs::path folder) : folder_(std::move(folder)) {}

// Two keys may share a hash and so a file; the later Write wins and the other key then misses.
fs::path SpriteDiskCache::FileOf(const std::string& key) const {
    return folder_ / fmt::format("{:016x}.rgba", Fnv1a(key));
}

// A small picture is read with one read() straight into the pixels its surface will own; a large one is
// mapped, and its texture made from the mapping.
std::optional<SpriteDiskCache::Picture> SpriteDiskCache::Read(const Key& key) const {
    if (key.width <= 0 || key.height <= 0) return std::nullopt;
    const std::string text = KeyText(key);
    const std::string header = std::string(kMagic) + text + "\n";
    const std::size_t pixelBytes =
        static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    const int fd = open(FileOf(text).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // read may deliver less than asked, so it repeats until the size is met; reaching the end of
    // the file first counts as failure.
    const auto readAll = [fd](void* into, std::size_t size) {
        for (auto* at = static_cast<char*>(into); size > 0;) {
            const ssize_t got = ::read(fd, at, size);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            at += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    };
    struct stat info {};
    std::string stored(header.size(), '\0');
    Layout layout;
    // Another key with the same hash, an older layout or a file cut short or too long: rasterised afresh.
    bool good =
        fstat(fd, &info) == 0 && readAll(stored.data(), stored.size()) && stored == header &&
        readAll(&layout, sizeof layout) && Storable(layout.format) &&
        static_cast<std::size_t>(info.st_size) == header.size() + sizeof layout + layout.tiles + pixelBytes;
    Picture picture;
    if (good && layout.tiles > 0) {
        // The size check above has tied the count to the file's real length, so this allocation
        // cannot exceed the file.
        std::vector<Coverage::Kind> kinds(layout.tiles);
        good = readAll(kinds.data(), kinds.size()) &&
               (picture.coverage = Coverage::FromTiles(key.width, key.height, std::move(kinds))).has_value();
    }
    void* pixels = nullptr;
    if (good && pixelBytes >= kMappedBytes) {
        // The map starts at offset 0 because offsets must be page-aligned; the pixels come last,
        // so they begin pixelBytes before the end.
        const auto size = static_cast<std::size_t>(info.st_size);
        // Private and read-only: a file replaced later is renamed over, never written in place.
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped != MAP_FAILED) {
            picture.mapping.reset(mapped, [size](const void* at) { munmap(const_cast<void*>(at), size); });
            pixels = static_cast<char*>(mapped) + (size - pixelBytes);
        }
    }
    // Small pictures come here, and large ones whose mmap failed: mapping leaves the read position
    // just before the pixels.
    const bool owned = good && !pixels;
    if (owned) {
        pixels = SDL_malloc(pixelBytes);
        good = pixels && readAll(pixels, pixelBytes);
    }
    close(fd);
    // SDL only reads a mapped picture's pixels: the texture is made from them, nothing draws into them.
    picture.pixels.reset(good ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, key.width, key.height, 32,
                                                                   key.width * 4, layout.format)
                              : nullptr);
    // Either a check or SDL failed. Only the malloc'd buffer needs freeing by hand; a mapping goes
    // with picture.
    if (!picture.pixels) {
        if (owned) SDL_free(pixels);
        return std::nullopt;
    }
    if (owned) picture.pixels->flags &= ~SDL_PREALLOC;  // the surface owns them: SDL_FreeSurface frees them
    return picture;
}

bool SpriteDiskCache::Write(const Key& key, SDL_Surface& surface, const Coverage* coverage) {
    const auto problem = [&](const std::string& what) {
        if (!std::exchange(problemLogged_, true))
            Log::Warning("SpriteDiskCache: {}; sprites are rasterised afresh at every start", what);
        return false;
    };
    // Tiles pass the same FromTiles check that Read applies, so none are stored that Read would
    // refuse.
    if (!Storable(surface.format->format) || surface.w != key.width || surface.h != key.height ||
        (coverage && !Coverage::FromTiles(surface.w, surface.h, coverage->Tiles())))
        return problem("a picture does not match its key");
    const Layout layout{surface.format->format,
                        coverage ? static_cast<std::uint32_t>(coverage->Tiles().size()) : 0u};
    if (!folderReady_) {
        std::error_code error;
        fs::create_directories(folder_, error);
        if (error)
            return problem(fmt::format("cannot make the folder {}: {}", folder_.string(), error.message()));
        folderReady_ = true;
    }
    const std::string text = KeyText(key);
    const fs::path file = FileOf(text);
    // It lies in the same folder, so the rename stays on one filesystem; the process id keeps two
    // processes from sharing it.
    fs::path temporary = file;
    temporary += fmt::format(".{}.part", getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kMagic << text << '\n';
        out.write(reinterpret_cast<const char*>(&layout), sizeof layout);
        if (coverage)
            out.write(reinterpret_cast<const char*>(coverage->Tiles().data()),
                      static_cast<std::streamsize>(coverage->Tiles().size()));
        // Rows go out without pitch padding, as Read expects: a width of 10 writes 40 bytes even
        // if the pitch is 48.
        const auto rowBytes = static_cast<std::streamsize>(key.width) * 4;
        for (int y = 0; y < key.height && out; ++y)
            out.write(
                static_cast<const char*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                rowBytes);
        // A failed open or write leaves the stream failed, so this one test covers them along with
        // the bytes still buffered.
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return problem(fmt::format("cannot write {}", temporary.string()));
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return problem(fmt::format("cannot write {}", file.string()));
    }
    return true;
}

}  // namespace engine
