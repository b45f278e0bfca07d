/*
 * Fills one table of SDL_image functions for the whole process: linked ones in the browser build,
 * otherwise ones looked up by name in a shared library.
 */
#include "engine/render/ImageLibrary.h"

#include <optional>

#if !defined(__EMSCRIPTEN__)
#include "engine/io/SharedLibrary.h"
#endif

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
std::optional<ImageApi> Open() {
    // Filled by position: swapping isPng and isJpg would still compile.
    return ImageApi{IMG_LoadSizedSVG_RW, IMG_Load_RW, IMG_isPNG, IMG_isJPG, IMG_SavePNG_RW};
}
#else
// SDL_image 2's ABI name.
constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

std::optional<ImageApi> Open() {
    return SharedLibrary::Table<ImageApi>(
        kLibrary, "no sprite can be rasterised and no picture read or saved", [](ImageApi& api, auto find) {
            find(api.loadSizedSvg, "IMG_LoadSizedSVG_RW");
            find(api.load, "IMG_Load_RW");
            find(api.isPng, "IMG_isPNG");
            find(api.isJpg, "IMG_isJPG");
            find(api.savePng, "IMG_SavePNG_RW");
        });
}
#endif

}  // namespace

const ImageApi* Images() {
    // A failed opening is kept as well, so later calls return nullptr without trying again.
    static const std::optional<ImageApi> api = Open();
    return api ? &*api : nullptr;
}

}  // namespace engine
