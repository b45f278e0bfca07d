#pragma once
// PngPicture: a PNG file's pixels, for tests that check what a picture sent outside shows.

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace servicestest {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
    friend void PrintTo(Rgb c, std::ostream* out) {
        *out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Rows from the top; empty when the bytes are no PNG.
struct PngPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    static PngPicture Decode(const std::vector<std::uint8_t>& png) {
        SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
        if (!loaded) return {};
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        if (!surface) return {};
        PngPicture picture{surface->w, surface->h, {}};
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y) * surface->pitch;
            picture.rgb.insert(picture.rgb.end(), row, row + static_cast<std::ptrdiff_t>(surface->w) * 3);
        }
        SDL_FreeSurface(surface);
        return picture;
    }

    // rgb(-1, -1, -1) outside the picture.
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const auto* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace servicestest
