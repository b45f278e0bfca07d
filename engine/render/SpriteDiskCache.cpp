#include "engine/render/SpriteDiskCache.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "tallyfern sprite 1\n";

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
    const fs::path app = fs::path("korvalen") / "tallyfern" / "sprites";
    // Relative values of XDG_CACHE_HOME are invalid by the XDG convention and ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / app;
    return std::nullopt;
}

SpriteDiskCache::SpriteDiskCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path SpriteDiskCache::FileOf(const std::string& key) const {
    return folder_ / fmt::format("{:016x}.rgba", Fnv1a(key));
}

// One read() straight into the pixels the surface will own: a picture the size of the screen read
// through a stream into a zeroed surface was written three times over on its way.
SurfacePtr SpriteDiskCache::Read(const Key& key) const {
    if (key.width <= 0 || key.height <= 0) return nullptr;
    const std::string text = KeyText(key);
    const std::string header = std::string(kMagic) + text + "\n";
    const std::size_t pixelBytes =
        static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    const int fd = open(FileOf(text).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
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
    // Another key with the same hash, an older format or a file cut short or too long: rasterised afresh.
    bool good = fstat(fd, &info) == 0 &&
                static_cast<std::size_t>(info.st_size) == header.size() + pixelBytes &&
                readAll(stored.data(), stored.size()) && stored == header;
    void* pixels = good ? SDL_malloc(pixelBytes) : nullptr;
    good = pixels && readAll(pixels, pixelBytes);
    close(fd);
    SurfacePtr surface(good ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, key.width, key.height, 32,
                                                                 key.width * 4, SDL_PIXELFORMAT_RGBA32)
                            : nullptr);
    if (!surface) {
        SDL_free(pixels);
        return nullptr;
    }
    surface->flags &= ~SDL_PREALLOC;  // the surface owns the pixels now: SDL_FreeSurface frees them
    return surface;
}

bool SpriteDiskCache::Write(const Key& key, SDL_Surface& surface) {
    const auto problem = [&](const std::string& what) {
        if (!std::exchange(problemLogged_, true))
            Log::Warning("SpriteDiskCache: {}; sprites are rasterised afresh at every start", what);
        return false;
    };
    if (surface.format->format != SDL_PIXELFORMAT_RGBA32 || surface.w != key.width || surface.h != key.height)
        return problem("a picture does not match its key");
    if (!folderReady_) {
        std::error_code error;
        fs::create_directories(folder_, error);
        if (error)
            return problem(fmt::format("cannot make the folder {}: {}", folder_.string(), error.message()));
        folderReady_ = true;
    }
    const std::string text = KeyText(key);
    const fs::path file = FileOf(text);
    fs::path temporary = file;
    temporary += fmt::format(".{}.part", getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kMagic << text << '\n';
        const auto rowBytes = static_cast<std::streamsize>(key.width) * 4;
        for (int y = 0; y < key.height && out; ++y)
            out.write(
                static_cast<const char*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                rowBytes);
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
