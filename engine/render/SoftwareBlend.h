#pragma once
// SoftwareBlend: a tinted, alpha-blended 1:1 copy between 32-bit pixel buffers, worked out as SDL's
// software blitter works it out, without its per-pixel dispatch.

#include <cstdint>

namespace engine {

// Where a pixel's channels lie in its 32 bits (SDL's packed formats, in a little-endian word).
enum class PixelOrder : std::uint8_t {
    Argb,  // SDL_PIXELFORMAT_ARGB8888
    Abgr,  // SDL_PIXELFORMAT_ABGR8888 (SDL_PIXELFORMAT_RGBA32 on this byte order)
    Xrgb,  // SDL_PIXELFORMAT_RGB888: no alpha, 0 in the top byte
};

struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Blends `width` × `height` pixels of `source` over `target` (pitches in pixels), each source pixel first
// multiplied by `tint`: bit for bit what SDL's blitter makes of a blended copy whose colour or alpha is
// modulated. Sources are Argb or Abgr, targets Argb or Xrgb; false, touching nothing, for other orders.
bool BlendTinted(const std::uint32_t* source, int sourcePitch, PixelOrder sourceOrder, std::uint32_t* target,
                 int targetPitch, PixelOrder targetOrder, int width, int height, Tint tint);

}  // namespace engine
