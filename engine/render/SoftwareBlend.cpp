/*
 * Blends 32-bit pixels row by row in integer arithmetic chosen to land on the same values as SDL.
 * BlendAsSdl looks at the tint and the two layouts, then hands the pixels to BlendUntinted or to
 * one of the four instantiations of Blend; BlendFillAsSdl lays one colour over the target through
 * a lookup table. Layouts are checked before the first pixel is written, so a false result leaves
 * the target as it was and the caller can draw another way. Nothing is kept between calls and no
 * bounds are checked: pointers, pitches and sizes must already be clipped to both buffers.
 */
#include "engine/render/SoftwareBlend.h"

namespace engine {
namespace {

// a / 255, rounded down, for a ≤ 255 × 255: the quotient SDL takes, without a division. Everything stays in
// 16 bits, so the compiler blends several pixels at once.
constexpr std::uint16_t Div255(std::uint16_t a) {
    // The quotient steps exactly at multiples of 255: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 =
    // 1. At the top of the range, 65025 + 1 + 254 = 65280 still fits 16 bits and gives 255.
    return static_cast<std::uint16_t>((a + 1 + (a >> 8)) >> 8);
}

constexpr std::uint16_t Times(std::uint32_t channel, std::uint16_t factor) {
    return Div255(static_cast<std::uint16_t>(channel * factor));
}

template <PixelOrder kSource, PixelOrder kTarget>
void Blend(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
           int height, Tint tint) {
    constexpr int kSourceRed = kSource == PixelOrder::Abgr ? 0 : 16;
    constexpr int kSourceBlue = kSource == PixelOrder::Abgr ? 16 : 0;
    for (int row = 0; row < height; ++row) {
        // The two buffers must not overlap: __restrict promises that to the compiler, which may
        // then load and store several pixels together.
        const std::uint32_t* __restrict from = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
        std::uint32_t* __restrict to = target + static_cast<std::ptrdiff_t>(row) * targetPitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t s = from[x], d = to[x];
            // Modulated, then premultiplied by its own alpha; multiplying by 255 changes nothing, so
            // SDL's tests for those cases need no branch here.
            const std::uint16_t a = Times(s >> 24, tint.a);
            const std::uint16_t r = Times(Times((s >> kSourceRed) & 0xff, tint.r), a);
            const std::uint16_t g = Times(Times((s >> 8) & 0xff, tint.g), a);
            const std::uint16_t b = Times(Times((s >> kSourceBlue) & 0xff, tint.b), a);
            const auto rest = static_cast<std::uint16_t>(255 - a);
            // No sum can carry into the next channel: the source's share is at most a, the
            // target's at most 255 - a. With a = 128, a channel of 200 over 50 gives 100 + 24 =
            // 124.
            const std::uint32_t red = r + Times((d >> 16) & 0xff, rest);
            const std::uint32_t green = g + Times((d >> 8) & 0xff, rest);
            const std::uint32_t blue = b + Times(d & 0xff, rest);
            std::uint32_t out = red << 16 | green << 8 | blue;
            if constexpr (kTarget == PixelOrder::Argb) out |= (a + std::uint32_t{Times(d >> 24, rest)}) << 24;
            to[x] = out;
        }
    }
}

// SDL's rule for an untinted blended copy of an Abgr picture onto an Argb one: red and blue worked out side
// by side in one word, divided by 256, with opaque pixels copied as they are.
void BlendUntinted(const std::uint32_t* source, int sourcePitch, bool oneTexel, std::uint32_t* target,
                   int targetPitch, int width, int height) {
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
        std::uint32_t* to = target + static_cast<std::ptrdiff_t>(row) * targetPitch;
        for (int x = 0; x < width; ++x) {
            // The pitch still moves `from` down a row when oneTexel is set, so a lone pixel has to
            // come with a sourcePitch of 0.
            const std::uint32_t s = from[oneTexel ? 0 : x];
            const std::uint32_t alpha = s >> 24;
            if (alpha == 0) continue;
            // Swaps red and blue into the target's order: 0x80112233 becomes 0x00330011. Green
            // lies in the same place in both layouts.
            const std::uint32_t redBlue = ((s & 0xff00ff) << 16 | (s & 0xff00ff) >> 16) & 0xff00ff;
            const std::uint32_t green = s & 0xff00;
            // Opaque pixels need their own path because of the division by 256: 255 over 0 would
            // come out as 255 * 255 >> 8 = 254.
            if (alpha == 255) {
                to[x] = redBlue | green | 0xff000000;
                continue;
            }
            const std::uint32_t d = to[x];
            const std::uint32_t underRedBlue = d & 0xff00ff, underGreen = d & 0xff00;
            // Where the source is darker the unsigned difference wraps below zero; adding the
            // target's value brings the wanted bits back, and the mask drops what spilled between
            // or above the channels.
            const std::uint32_t outRedBlue =
                (underRedBlue + ((redBlue - underRedBlue) * alpha >> 8)) & 0xff00ff;
            const std::uint32_t outGreen = (underGreen + ((green - underGreen) * alpha >> 8)) & 0xff00;
            const std::uint32_t outAlpha = alpha + ((d >> 24) * (alpha ^ 0xff) >> 8);
            to[x] = outRedBlue | outGreen | outAlpha << 24;
        }
    }
}

}  // namespace

bool BlendAsSdl(const std::uint32_t* source, int sourcePitch, PixelOrder sourceOrder, std::uint32_t* target,
                int targetPitch, PixelOrder targetOrder, int width, int height, Tint tint, bool oneTexel) {
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        if (sourceOrder != PixelOrder::Abgr || targetOrder != PixelOrder::Argb) return false;
        BlendUntinted(source, sourcePitch, oneTexel, target, targetPitch, width, height);
        return true;
    }
    if (oneTexel) return false;
    const bool alpha = targetOrder == PixelOrder::Argb;
    if (targetOrder != PixelOrder::Argb && targetOrder != PixelOrder::Xrgb) return false;
    // The layouts are template arguments, so the shifts are constants inside the loop and this
    // choice is made once a call, not once a pixel.
    if (sourceOrder == PixelOrder::Abgr) {
        (alpha ? Blend<PixelOrder::Abgr, PixelOrder::Argb>
               : Blend<PixelOrder::Abgr, PixelOrder::Xrgb>)(source, sourcePitch, target, targetPitch, width,
                                                            height, tint);
    } else if (sourceOrder == PixelOrder::Argb) {
        (alpha ? Blend<PixelOrder::Argb, PixelOrder::Argb>
               : Blend<PixelOrder::Argb, PixelOrder::Xrgb>)(source, sourcePitch, target, targetPitch, width,
                                                            height, tint);
    } else {
        return false;
    }
    return true;
}

bool BlendFillAsSdl(std::uint32_t* target, int targetPitch, PixelOrder targetOrder, int width, int height,
                    Tint color) {
    if (targetOrder == PixelOrder::Abgr) return false;
    // SDL premultiplies the colour, then scales each channel below by the rest of the alpha; the scaling,
    // a division a channel, is looked up.
    const auto times = [](unsigned a, unsigned b) { return a * b / 255; };
    const unsigned alpha = color.a, rest = 255 - alpha;
    std::uint32_t scaled[256];
    // Entries are at most `rest` and the premultiplied colour at most `alpha`, so the sums below
    // stay within 255: at alpha 128, white adds 128 to at most 127.
    for (unsigned value = 0; value < 256; ++value) scaled[value] = times(rest, value);
    const std::uint32_t r = times(color.r, alpha), g = times(color.g, alpha), b = times(color.b, alpha);
    const bool keepsAlpha = targetOrder == PixelOrder::Argb;
    for (int row = 0; row < height; ++row) {
        std::uint32_t* pixel = target + static_cast<std::ptrdiff_t>(row) * targetPitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t was = pixel[x];
            const std::uint32_t a = keepsAlpha ? scaled[was >> 24] + alpha : 0;
            pixel[x] = a << 24 | (scaled[(was >> 16) & 0xff] + r) << 16 |
                       (scaled[(was >> 8) & 0xff] + g) << 8 | (scaled[was & 0xff] + b);
        }
    }
    return true;
}

}  // namespace engine
