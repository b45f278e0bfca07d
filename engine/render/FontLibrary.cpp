#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/io/Log.h"

namespace engine {
namespace {

// A Noto CJK face takes about 2.7 MB per open size; resizing the window walks through many sizes.
constexpr std::size_t kMaxOpenFonts = 24;
constexpr char32_t kHanProbe = U'中';

int Index(FontSlot slot) {
    return slot == FontSlot::Main ? 0 : 1;
}
int Index(FontWeight weight) {
    return weight == FontWeight::Regular ? 0 : 1;
}

}  // namespace

struct FontLibrary::OpenFont {
    struct Close {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    FontSlot slot;
    FontWeight weight;
    int pixelSize;
    std::unique_ptr<TTF_Font, Close> font;  // null: opening failed, and is not tried again
    std::uint64_t lastUse;
};

FontLibrary::FontLibrary(std::optional<std::filesystem::path> fontFile) {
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
    open_.clear();  // fonts close before SDL_ttf stops
    if (ttfStarted_) TTF_Quit();
}

std::optional<std::filesystem::path> FontLibrary::FontFileFromEnvironment() {
    const char* file = std::getenv("TALLYFERN_FONT");
    if (!file || !*file) return std::nullopt;
    return std::filesystem::path(file);
}

void FontLibrary::UseFile(const std::filesystem::path& file) {
    FaceOf(FontSlot::Main, FontWeight::Regular) = Face{file.string(), 0, false};
    FaceOf(FontSlot::Main, FontWeight::Bold) = Face{file.string(), 0, true};
}

// Opens the main face once, so a broken file or a face without Chinese glyphs is reported now, not as
// text that silently fails to appear later.
bool FontLibrary::CheckMainFace() {
    const std::optional<Face>& face = FaceOf(FontSlot::Main, FontWeight::Regular);
    if (!face) return false;
    constexpr int kProbeSize = 16;
    const std::unique_ptr<TTF_Font, OpenFont::Close> probe(
        TTF_OpenFontIndex(face->file.c_str(), kProbeSize, face->index));
    if (!probe) {
        Log::Error("FontLibrary: cannot open the font file '{}' (face {}): {}. Text will not be drawn",
                   face->file, face->index, TTF_GetError());
        return false;
    }
    if (!TTF_GlyphIsProvided32(probe.get(), kHanProbe)) {
        Log::Error("FontLibrary: the font file '{}' has no Chinese characters. Text will not be drawn",
                   face->file);
        return false;
    }
    return true;
}

bool FontLibrary::Available() const {
    return faces_[Index(FontSlot::Main)][Index(FontWeight::Regular)].has_value();
}

std::optional<FontLibrary::Face>& FontLibrary::FaceOf(FontSlot slot, FontWeight weight) {
    return faces_[Index(slot)][Index(weight)];
}

TTF_Font* FontLibrary::Get(FontSlot slot, FontWeight weight, int pixelSize) {
    const std::optional<Face>& face = FaceOf(slot, weight);
    if (!face || pixelSize <= 0) return nullptr;
    ++useClock_;
    for (OpenFont& open : open_) {
        if (open.slot == slot && open.weight == weight && open.pixelSize == pixelSize) {
            open.lastUse = useClock_;
            return open.font.get();
        }
    }
    if (open_.size() >= kMaxOpenFonts) open_.erase(std::ranges::min_element(open_, {}, &OpenFont::lastUse));

    OpenFont& open = open_.emplace_back(OpenFont{slot, weight, pixelSize, nullptr, useClock_});
    open.font.reset(TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index));
    if (!open.font) {
        // Logged once: the failed size stays in the list and is not tried again.
        Log::Error("FontLibrary: cannot open '{}' at {} px: {}", face->file, pixelSize, TTF_GetError());
        return nullptr;
    }
    // Layout advances glyph by glyph; kerning off keeps whole-string measurements equal to that sum.
    TTF_SetFontKerning(open.font.get(), 0);
    if (face->syntheticBold) TTF_SetFontStyle(open.font.get(), TTF_STYLE_BOLD);
    return open.font.get();
}

FontSlot FontLibrary::SlotFor(char32_t codePoint, FontWeight weight, int pixelSize) {
    TTF_Font* main = Get(FontSlot::Main, weight, pixelSize);
    if (!main || TTF_GlyphIsProvided32(main, codePoint)) return FontSlot::Main;
    TTF_Font* fallback = Get(FontSlot::Fallback, weight, pixelSize);
    return fallback && TTF_GlyphIsProvided32(fallback, codePoint) ? FontSlot::Fallback : FontSlot::Main;
}

}  // namespace engine
