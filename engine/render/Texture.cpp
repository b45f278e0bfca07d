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

Texture::~Texture() {
    if (SDL_Texture* texture = Get()) SDL_DestroyTexture(texture);
}

}  // namespace engine
