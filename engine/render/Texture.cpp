/*
 * Ties each texture to the lifetime of the device current at its construction and finds out
 * whether a rectangle of kept pixels holds one value. UniformPixel checks its past answers first,
 * then scans and stores the result, so even a const call changes shared state.
 */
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

std::optional<std::uint32_t> Texture::UniformPixel(int x, int y, int width, int height) const {
    if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) ||
        width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ || y + height > height_)
        return std::nullopt;
    // Unused slots have width 0, which the check above rejects, so they never match.
    for (const Answer& answer : answers_)
        if (answer.width == width && answer.height == height && answer.x == x && answer.y == y)
            return answer.pixel;
    std::optional<std::uint32_t> pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // The break leaves only the inner loop; the emptied pixel ends the outer one.
    for (int row = y; row < y + height && pixel; ++row)
        for (int column = x; column < x + width; ++column)
            if (pixels_[static_cast<std::size_t>(row) * width_ + column] != *pixel) {
                pixel.reset();
                break;
            }
    // Differing pixels are remembered too, as nullopt. With nine slots, a tenth distinct rectangle
    // overwrites the oldest.
    answers_[nextAnswer_] = {x, y, width, height, pixel};
    nextAnswer_ = (nextAnswer_ + 1) % answers_.size();
    return pixel;
}

Texture::~Texture() {
    if (SDL_Texture* texture = Get()) SDL_DestroyTexture(texture);
}

}  // namespace engine
