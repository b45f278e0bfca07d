#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
std::uint64_t lastSerial = 0;  // textures are made on the main thread only
}  // namespace

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height), serial_(++lastSerial) {
    if (const RenderDevice* device = RenderDevice::Current()) renderer_ = device->lifetime_;
}

bool Texture::Uniform(int x, int y, int width, int height) const {
    if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) ||
        width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ || y + height > height_)
        return false;
    const std::uint32_t first = pixels_[static_cast<std::size_t>(y) * width_ + x];
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (pixels_[static_cast<std::size_t>(row) * width_ + column] != first) return false;
    return true;
}

Texture::~Texture() {
    if (SDL_Texture* texture = Get()) SDL_DestroyTexture(texture);
}

}  // namespace engine
