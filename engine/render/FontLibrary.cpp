#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/io/Log.h"

namespace engine {
namespace {

constexpr char32_t kHanProbe = U'中';

int Index(FontSlot slot) {
    return slot == FontSlot::Main ? 0 : 1;
}
int Index(FontWeight weight) {
    return weight == FontWeight::Regular ? 0 : 1;
}

}  // namespace

// One font per face, resized on demand: opening a CJK face parses megabytes of tables and keeps them,
// while a size change only resets the scale and SDL_ttf's glyph cache.
struct FontLibrary::OpenFace {
    struct Close {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    std::unique_ptr<TTF_Font, Close> font;
    bool tried = false;  // opened, or failed to open and not tried again
    int pixelSize = 0;   // the size the font is set to
    std::set<int> failedSizes;
};

FontLibrary::FontLibrary(std::optional<std::filesystem::path> fontFile)
    : open_(std::make_unique<OpenFace[]>(4)) {
    if (TTF_Init() != 0) {
        Log::Error("FontLibrary: cannot start SDL_ttf: {}; text will not be drawn", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    if (fontFile)
        UseFile(*fontFile);
    else
        FindSystemFaces();
    if (!CheckMainFace()) {
        for (auto& weights : faces_) std::ranges::fill(weights, std::nullopt);
        return;
    }
    const Face& main = *FaceOf(FontSlot::Main, FontWeight::Regular);
    const std::optional<Face>& fallback = FaceOf(FontSlot::Fallback, FontWeight::Regular);
    Log::Info("FontLibrary: {} (face {}){}", main.file, main.index,
              fallback ? ", fallback " + fallback->file : "");
}

FontLibrary::~FontLibrary() {
    open_.reset();  // fonts close before SDL_ttf stops
    if (ttfStarted_) TTF_Quit();
}

std::optional<std::filesystem::path> FontLibrary::FontFileFromEnvironment() {
    const char* file = std::getenv("TALLYFERN_FONT");
    if (!file || !*file) return std::nullopt;
    return std::filesystem::path(file);
}

std::optional<std::filesystem::path>& FontLibrary::RememberedFacesFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

void FontLibrary::RememberFacesIn(std::optional<std::filesystem::path> file) {
    RememberedFacesFile() = std::move(file);
}

void FontLibrary::UseFile(const std::filesystem::path& file) {
    FaceOf(FontSlot::Main, FontWeight::Regular) = Face{file.string(), 0, false};
    FaceOf(FontSlot::Main, FontWeight::Bold) = Face{file.string(), 0, true};
}

// Opens the main face now, so a broken file or a face without Chinese glyphs is reported at once, not as
// text that silently fails to appear later. The opened face is kept for the text to come.
bool FontLibrary::CheckMainFace() {
    const std::optional<Face>& face = FaceOf(FontSlot::Main, FontWeight::Regular);
    if (!face) return false;
    OpenFace& open = OpenOf(FontSlot::Main, FontWeight::Regular);
    open.tried = true;
    constexpr int kProbeSize = 16;
    open.font.reset(TTF_OpenFontIndex(face->file.c_str(), kProbeSize, face->index));
    if (!open.font) {
        Log::Error("FontLibrary: cannot open the font file '{}' (face {}): {}. Text will not be drawn",
                   face->file, face->index, TTF_GetError());
        return false;
    }
    open.pixelSize = kProbeSize;
    if (!TTF_GlyphIsProvided32(open.font.get(), kHanProbe)) {
        Log::Error("FontLibrary: the font file '{}' has no Chinese characters. Text will not be drawn",
                   face->file);
        open.font.reset();
        return false;
    }
    TTF_SetFontKerning(open.font.get(), 0);
    return true;
}

bool FontLibrary::Available() const {
    return faces_[Index(FontSlot::Main)][Index(FontWeight::Regular)].has_value();
}

std::optional<FontLibrary::Face>& FontLibrary::FaceOf(FontSlot slot, FontWeight weight) {
    return faces_[Index(slot)][Index(weight)];
}

FontLibrary::OpenFace& FontLibrary::OpenOf(FontSlot slot, FontWeight weight) {
    return open_[static_cast<std::size_t>(Index(slot) * 2 + Index(weight))];
}

TTF_Font* FontLibrary::Get(FontSlot slot, FontWeight weight, int pixelSize) {
    const std::optional<Face>& face = FaceOf(slot, weight);
    if (!face || pixelSize <= 0) return nullptr;
    OpenFace& open = OpenOf(slot, weight);
    if (!open.tried) {
        open.tried = true;
        open.font.reset(TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index));
        if (!open.font) {
            Log::Error("FontLibrary: cannot open '{}' (face {}): {}", face->file, face->index,
                       TTF_GetError());
            return nullptr;
        }
        open.pixelSize = pixelSize;
        // Layout advances glyph by glyph; kerning off keeps whole-string measurements equal to that sum.
        TTF_SetFontKerning(open.font.get(), 0);
        if (face->syntheticBold) TTF_SetFontStyle(open.font.get(), TTF_STYLE_BOLD);
    }
    if (!open.font || open.failedSizes.contains(pixelSize)) return nullptr;
    if (open.pixelSize != pixelSize) {
        if (TTF_SetFontSize(open.font.get(), pixelSize) != 0) {
            // Logged once per size; the font stays at the size it had.
            open.failedSizes.insert(pixelSize);
            Log::Error("FontLibrary: cannot set '{}' to {} px: {}", face->file, pixelSize, TTF_GetError());
            return nullptr;
        }
        open.pixelSize = pixelSize;
    }
    return open.font.get();
}

FontSlot FontLibrary::SlotFor(char32_t codePoint, FontWeight weight, int pixelSize) {
    TTF_Font* main = Get(FontSlot::Main, weight, pixelSize);
    if (!main || TTF_GlyphIsProvided32(main, codePoint)) return FontSlot::Main;
    TTF_Font* fallback = Get(FontSlot::Fallback, weight, pixelSize);
    return fallback && TTF_GlyphIsProvided32(fallback, codePoint) ? FontSlot::Fallback : FontSlot::Main;
}

}  // namespace engine
