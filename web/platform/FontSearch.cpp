// The faces for FontLibrary in a browser: the game's own subset of Noto Sans CJK SC, packed with the page's
// data by scripts/web. One weight: bold is drawn as synthetic bold from it.
#include "engine/render/FontLibrary.h"

namespace engine {
namespace {
constexpr const char* kBundledFont = "/fonts/tallyfern-sc.otf";
}  // namespace

void FontLibrary::FindSystemFaces() {
    UseFile(kBundledFont);
}

std::optional<FontFace> FindChineseFace() {
    if (const auto file = FontLibrary::FontFileFromEnvironment()) return FontFace{file->string(), 0};
    return FontFace{kBundledFont, 0};
}

}  // namespace engine
