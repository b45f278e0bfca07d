/*
 * Ties an SDL texture to its renderer's lifetime: the constructor keeps a weak reference, and the
 * destructor frees through Get().
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/RenderDevice.h"

namespace engine {

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {
    if (const RenderDevice* device = RenderDevice::Current()) renderer_ = device->lifetime_;
}

Texture::~Texture() {
    if (SDL_Texture* texture = Get()) SDL_DestroyTexture(texture);
}

}  // namespace engine
