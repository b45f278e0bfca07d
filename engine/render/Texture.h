#pragma once
// Texture: a picture in the renderer's memory, owned.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/Coverage.h"
#include "engine/render/SoftwareBlend.h"

struct SDL_Texture;

namespace engine {

// The renderer frees its textures when it is destroyed; a Texture that outlives its device then holds
// nothing (Get() is nullptr) and its destructor leaves the freed texture alone.
class Texture {
public:
    // Takes ownership of a texture of the current device's renderer.
    Texture(SDL_Texture* texture, int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // nullptr once the device that made it is gone.
    SDL_Texture* Get() const { return renderer_.expired() ? nullptr : texture_; }
    // Unique among all textures of the process, unlike their addresses, which later ones may reuse.
    std::uint64_t Serial() const { return serial_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Which tiles are empty or opaque, for the large pictures that know it; nullptr for the others.
    const Coverage* GetCoverage() const { return coverage_ ? &*coverage_ : nullptr; }
    void SetCoverage(Coverage coverage) { coverage_ = std::move(coverage); }
    // Small pictures keep a copy of their pixels (32 bits each, rows of Width()) to answer this: the pixel
    // every texel of `source` holds, as the picture holds it, when they are all the same (as the middle of
    // a sliced panel often is); nullopt when they differ or it is unknown. The last few answers are kept,
    // since a panel asks the same every frame.
    std::optional<std::uint32_t> UniformPixel(int x, int y, int width, int height) const;
    // `order` is how the pixels hold their channels, when it is one a software blend can read.
    void KeepPixels(std::vector<std::uint32_t> pixels, std::optional<PixelOrder> order) {
        pixels_ = std::move(pixels);
        pixelOrder_ = order;
        answers_ = {};
    }
    // The kept pixels, for drawing them in software; nullptr when there are none in a readable order.
    const std::uint32_t* KeptPixels() const {
        return pixelOrder_ && !pixels_.empty() ? pixels_.data() : nullptr;
    }
    PixelOrder KeptOrder() const { return pixelOrder_.value_or(PixelOrder::Argb); }

private:
    SDL_Texture* texture_;
    int width_;
    int height_;
    std::optional<Coverage> coverage_;
    std::vector<std::uint32_t> pixels_;
    std::optional<PixelOrder> pixelOrder_;
    struct Answer {
        int x = 0, y = 0, width = 0, height = 0;
        std::optional<std::uint32_t> pixel;
    };
    mutable std::array<Answer, 9> answers_{};  // a sliced sprite's nine parts; main thread only
    mutable std::size_t nextAnswer_ = 0;
    std::uint64_t serial_;
    std::weak_ptr<const void> renderer_;  // expires with the renderer that owns texture_
};

}  // namespace engine
