#include "engine/render/SoftwareBlend.h"

namespace engine {
namespace {

// a / 255, rounded down, for a ≤ 255 × 255: the quotient SDL takes, without a division.
constexpr std::uint32_t Div255(std::uint32_t a) {
    return (a + 1 + (a >> 8)) >> 8;
}

template <PixelOrder kSource, PixelOrder kTarget>
void Blend(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
           int height, Tint tint) {
    constexpr int kSourceRed = kSource == PixelOrder::Abgr ? 0 : 16;
    constexpr int kSourceBlue = kSource == PixelOrder::Abgr ? 16 : 0;
    constexpr bool kTargetAlpha = kTarget != PixelOrder::Xrgb;
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
        std::uint32_t* to = target + static_cast<std::ptrdiff_t>(row) * targetPitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t s = from[x];
            // Modulated, then premultiplied by its own alpha; multiplying by 255 changes nothing, so
            // SDL's tests for those cases need no branch here.
            const std::uint32_t a = Div255((s >> 24) * tint.a);
            if (kTargetAlpha && a == 0) continue;  // leaves the pixel as it was
            const std::uint32_t r = Div255(Div255(((s >> kSourceRed) & 0xff) * tint.r) * a);
            const std::uint32_t g = Div255(Div255(((s >> 8) & 0xff) * tint.g) * a);
            const std::uint32_t b = Div255(Div255(((s >> kSourceBlue) & 0xff) * tint.b) * a);
            const std::uint32_t rest = 255 - a;
            const std::uint32_t d = to[x];
            const std::uint32_t red = r + Div255(((d >> 16) & 0xff) * rest);
            const std::uint32_t green = g + Div255(((d >> 8) & 0xff) * rest);
            const std::uint32_t blue = b + Div255((d & 0xff) * rest);
            std::uint32_t out = red << 16 | green << 8 | blue;
            if constexpr (kTargetAlpha) out |= (a + Div255((d >> 24) * rest)) << 24;
            to[x] = out;
        }
    }
}

}  // namespace

bool BlendTinted(const std::uint32_t* source, int sourcePitch, PixelOrder sourceOrder, std::uint32_t* target,
                 int targetPitch, PixelOrder targetOrder, int width, int height, Tint tint) {
    const bool alpha = targetOrder == PixelOrder::Argb;
    if (targetOrder != PixelOrder::Argb && targetOrder != PixelOrder::Xrgb) return false;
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

}  // namespace engine
