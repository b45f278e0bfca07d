// The system's faces for FontLibrary, found through fontconfig.
#include <fontconfig/fontconfig.h>

#include "engine/io/Log.h"
#include "engine/render/FontLibrary.h"

namespace engine {
namespace {

constexpr const char* kChinesePattern = "sans-serif:lang=zh-cn";
// Faces with wide coverage of symbols and Latin letters, in order of preference.
constexpr const char* kFallbackPattern = "WenQuanYi Micro Hei,WenQuanYi Zen Hei,DejaVu Sans";
constexpr char32_t kHanProbe = U'中';

struct FontMatch {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    bool hasHan = false;
};

// The simplified-Chinese face, once a search has found it: fontconfig loads its whole configuration for
// every search, so the answer is kept for the process (fonts are not installed under a running game).
struct KnownFace {
    bool sought = false;
    std::optional<FontFace> face;
};

KnownFace& KnownChineseFace() {
    static KnownFace known;
    return known;
}

// fontconfig's best match for a pattern, as FcFontMatch resolves it after the usual substitutions.
std::optional<FontMatch> Match(const std::string& pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return std::nullopt;
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (!found) return std::nullopt;
    std::optional<FontMatch> match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        match.emplace();
        match->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &match->index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &match->weight);
        FcCharSet* charset = nullptr;
        match->hasHan = FcPatternGetCharSet(found, FC_CHARSET, 0, &charset) == FcResultMatch &&
                        FcCharSetHasChar(charset, kHanProbe);
    }
    FcPatternDestroy(found);
    return match;
}

std::string WithWeight(const char* pattern, FontWeight weight) {
    return weight == FontWeight::Bold ? std::string(pattern) + ":weight=bold" : std::string(pattern);
}

}  // namespace

void FontLibrary::FindSystemFaces() {
    // Only the file names are kept, so fontconfig is needed just here. Shutting it down again frees the
    // configuration it loaded (the next use loads it afresh).
    struct Session {
        Session() { FcInit(); }
        ~Session() { FcFini(); }
    } session;
    const std::optional<FontMatch> regular = Match(kChinesePattern);
    if (!regular || !regular->hasHan) {
        Log::Error(
            "FontLibrary: no font with Chinese characters found through fontconfig (best match for '{}': "
            "{}); install fonts-noto-cjk. Text will not be drawn",
            kChinesePattern, regular ? regular->file : std::string("none"));
        return;
    }
    FaceOf(FontSlot::Main, FontWeight::Regular) = Face{regular->file, regular->index, false};
    KnownChineseFace() = {true, FontFace{regular->file, regular->index}};
    const std::optional<FontMatch> bold = Match(WithWeight(kChinesePattern, FontWeight::Bold));
    if (bold && bold->hasHan && bold->weight >= FC_WEIGHT_DEMIBOLD)
        FaceOf(FontSlot::Main, FontWeight::Bold) = Face{bold->file, bold->index, false};
    else
        FaceOf(FontSlot::Main, FontWeight::Bold) = Face{regular->file, regular->index, true};

    for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        const std::optional<FontMatch> fallback = Match(WithWeight(kFallbackPattern, weight));
        // A fallback that is the main face again adds nothing.
        if (fallback && fallback->file != FaceOf(FontSlot::Main, weight)->file)
            FaceOf(FontSlot::Fallback, weight) =
                Face{fallback->file, fallback->index,
                     weight == FontWeight::Bold && fallback->weight < FC_WEIGHT_DEMIBOLD};
    }
}

std::optional<FontFace> FindChineseFace() {
    if (const auto file = FontLibrary::FontFileFromEnvironment()) return FontFace{file->string(), 0};
    KnownFace& known = KnownChineseFace();
    if (!known.sought) {
        FcInit();
        const std::optional<FontMatch> match = Match(kChinesePattern);
        FcFini();  // as the library does after its search: fontconfig keeps nothing alive between searches
        known.sought = true;
        if (match) known.face = FontFace{match->file, match->index};
    }
    return known.face;
}

}  // namespace engine
