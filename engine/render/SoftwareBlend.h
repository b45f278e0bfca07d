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
// multiplied by `tint`: bit for bit what SDL's blitter makes of that blended copy. SDL blends by one rule
// when the tint changes colour or alpha (done here for Argb and Abgr sources onto Argb and Xrgb targets),
// by another when it is white and opaque (done here for Abgr sources onto Argb targets). With `oneTexel`
// (untinted copies only) the source's first pixel stands for every one: a stretch of one colour. False,
// touching nothing, for what is not done here.
bool BlendAsSdl(const std::uint32_t* source, int sourcePitch, PixelOrder sourceOrder, std::uint32_t* target,
                int targetPitch, PixelOrder targetOrder, int width, int height, Tint tint,
                bool oneTexel = false);

// Blends `color` (not premultiplied) over `width` × `height` pixels of `target` (pitch in pixels): bit for
// bit what SDL's software renderer makes of a blended fill of that colour. False, touching nothing, for an
// Abgr target, which is not done here.
bool BlendFillAsSdl(std::uint32_t* target, int targetPitch, PixelOrder targetOrder, int width, int height,
                    Tint color);

}  // namespace engine
