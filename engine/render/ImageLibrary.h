#pragma once
// ImageLibrary: SDL_image's functions, from the library opened the first time a picture needs it.

#include <SDL_image.h>

namespace engine {

// A warm start draws every sprite from the disk cache and saves no picture, so it needs no SVG or PNG
// code: SDL_image and the image libraries it pulls in are loaded only when a sprite is rasterised, a
// picture decoded or a screenshot encoded. The browser build links it.
struct ImageApi {
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg;
    decltype(&IMG_Load_RW) load;
    decltype(&IMG_isPNG) isPng;
    decltype(&IMG_isJPG) isJpg;
    decltype(&IMG_SavePNG_RW) savePng;
};

// Opened by the first call, from any thread, and kept to the end of the process; nullptr when SDL_image
// cannot be loaded or lacks a function (an error saying which, logged once).
const ImageApi* Images();

}  // namespace engine
