#pragma once
// Coverage: which square tiles of a picture are empty, fully opaque or in between.

#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Surface;

namespace engine {

// Lets the drawer skip the empty tiles of a large picture and copy its opaque ones without blending,
// which gives the same pixels for far less work: most of a page's backgrounds are one or the other.
class Coverage {
public:
    enum class Kind : std::uint8_t { Empty, Opaque, Mixed };
    static constexpr int kTileSize = 64;

    // The tiles of an RGBA32 surface (the last row and column may be cut short).
    static Coverage Of(SDL_Surface& surface);
    // Tiles kept from an earlier Of of a width × height picture; nullopt when they cannot be its tiles.
    static std::optional<Coverage> FromTiles(int width, int height, std::vector<Kind> kinds);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    Kind At(int column, int row) const { return kinds_[static_cast<std::size_t>(row * columns_ + column)]; }
    bool AllOpaque() const;
    const std::vector<Kind>& Tiles() const { return kinds_; }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Kind> kinds_;
};

}  // namespace engine
