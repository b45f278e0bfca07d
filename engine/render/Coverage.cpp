/*
 * Sorts a picture's tiles by their alpha, either by scanning the pixels or by accepting a list
 * made earlier once it fits the picture's size. Both ways store the kinds row by row from the top
 * left, the order At() indexes.
 */
#include "engine/render/Coverage.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

Coverage Coverage::Of(SDL_Surface& surface) {
    Coverage coverage;
    // Rounds up so a partial tile counts: a width of 130 gives (130 + 63) / 64 = 3 columns, the
    // last two pixels wide.
    coverage.columns_ = (surface.w + kTileSize - 1) / kTileSize;
    coverage.rows_ = (surface.h + kTileSize - 1) / kTileSize;
    // Each tile starts as neither and learns from its pixels: seen transparent, seen opaque.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(coverage.columns_ * coverage.rows_), 0);
    constexpr std::uint8_t kSeenClear = 1, kSeenSolid = 2;
    SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        // Steps by pitch, since a surface's rows may be padded beyond width × 4 bytes.
        const auto* pixel =
            static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        std::uint8_t* row = seen.data() + static_cast<std::size_t>(y / kTileSize * coverage.columns_);
        for (int x = 0; x < surface.w; ++x, pixel += 4) {
            const Uint8 alpha = pixel[3];  // RGBA32: alpha is the fourth byte
            // The bits add up over the tile: 1 ends as Empty, 2 as Opaque, 3 as Mixed. One
            // translucent pixel sets both.
            row[x / kTileSize] |= alpha == 0     ? kSeenClear
                                  : alpha == 255 ? kSeenSolid
                                                 : kSeenClear | kSeenSolid;
        }
    }
    SDL_UnlockSurface(&surface);
    coverage.kinds_.reserve(seen.size());
    for (const std::uint8_t tile : seen)
        coverage.kinds_.push_back(tile == kSeenClear   ? Kind::Empty
                                  : tile == kSeenSolid ? Kind::Opaque
                                                       : Kind::Mixed);
    return coverage;
}

std::optional<Coverage> Coverage::FromTiles(int width, int height, std::vector<Kind> kinds) {
    Coverage coverage;
    coverage.columns_ = (width + kTileSize - 1) / kTileSize;
    coverage.rows_ = (height + kTileSize - 1) / kTileSize;
    // A 100 × 64 picture needs exactly 2 kinds; the range test rejects stored bytes that name no
    // Kind.
    const bool fits = width > 0 && height > 0 &&
                      kinds.size() == static_cast<std::size_t>(coverage.columns_ * coverage.rows_) &&
                      std::all_of(kinds.begin(), kinds.end(), [](Kind kind) { return kind <= Kind::Mixed; });
    if (!fits) return std::nullopt;
    coverage.kinds_ = std::move(kinds);
    return coverage;
}

bool Coverage::AllOpaque() const {
    return std::all_of(kinds_.begin(), kinds_.end(), [](Kind kind) { return kind == Kind::Opaque; });
}

}  // namespace engine
