#include "engine/render/SpriteDiskCache.h"

#include <SDL.h>
#include <unistd.h>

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

SurfacePtr SpriteDiskCache::Read(const Key& key) const {
    const std::string text = KeyText(key);
    std::ifstream in(FileOf(text), std::ios::binary);
    if (!in) return nullptr;
    std::string header(kMagic.size() + text.size() + 1, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size())) ||
        header != std::string(kMagic) + text + "\n")
        return nullptr;  // another key with the same hash, or an older format: rasterised afresh
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    const auto rowBytes = static_cast<std::streamsize>(key.width) * 4;
    for (int y = 0; y < key.height; ++y)
        if (!in.read(static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                     rowBytes))
            return nullptr;                                          // cut short
    if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than its size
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
