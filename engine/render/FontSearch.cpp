// The system's faces for FontLibrary, found through fontconfig.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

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

constexpr std::string_view kRememberedMagic = "tallyfern faces 1";

// A file's size and modification time, or "-" when it is not there.
std::string FileStamp(const std::string& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return "-";
    return fmt::format("{}@{}.{}", info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

std::string EnvironmentOr(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : otherwise;
}

// What fontconfig's answers depend on: the patterns, its own variables, and the folders of its
// configuration, its caches and the fonts, whose times change when a font or a rule is added or removed
// (fc-cache rewrites its caches then).
std::string SearchStamp() {
    const std::string home = EnvironmentOr("HOME", "");
    const std::string config = EnvironmentOr("XDG_CONFIG_HOME", home + "/.config");
    const std::string cache = EnvironmentOr("XDG_CACHE_HOME", home + "/.cache");
    const std::string data = EnvironmentOr("XDG_DATA_HOME", home + "/.local/share");
    std::string stamp =
        fmt::format("{}|{}|{}|{}|{}", kChinesePattern, kFallbackPattern, EnvironmentOr("FONTCONFIG_FILE", ""),
                    EnvironmentOr("FONTCONFIG_PATH", ""), EnvironmentOr("FONTCONFIG_SYSROOT", ""));
    for (const std::string& folder :
         {std::string("/etc/fonts"), std::string("/etc/fonts/conf.d"), std::string("/var/cache/fontconfig"),
          std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts"), config + "/fontconfig",
          config + "/fontconfig/conf.d", cache + "/fontconfig", data + "/fonts", home + "/.fonts"})
        stamp += fmt::format("|{}={}", folder, FileStamp(folder));
    return stamp;
}

}  // namespace

// The file: the magic line, the stamp, then one line per face found: slot, weight, index, synthetic
// bold, the file's own stamp and its name.
bool FontLibrary::RecallSystemFaces(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string magic, stamp;
    if (!std::getline(in, magic) || magic != kRememberedMagic || !std::getline(in, stamp) ||
        stamp != SearchStamp())
        return false;
    std::optional<Face> recalled[2][2];
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int slot = -1, weight = -1, synthetic = 0;
        long index = 0;
        std::string fileStamp, name;
        if (!(fields >> slot >> weight >> index >> synthetic >> fileStamp) || slot < 0 || slot > 1 ||
            weight < 0 || weight > 1 || !std::getline(fields >> std::ws, name) || name.empty() ||
            FileStamp(name) != fileStamp)
            return false;
        recalled[slot][weight] = Face{name, index, synthetic != 0};
    }
    if (!recalled[0][0]) return false;
    for (int slot = 0; slot < 2; ++slot)
        for (int weight = 0; weight < 2; ++weight) faces_[slot][weight] = recalled[slot][weight];
    KnownChineseFace() = {true, FontFace{recalled[0][0]->file, static_cast<int>(recalled[0][0]->index)}};
    return true;
}

// Written to a temporary name and renamed, so a reader sees the whole file or none. A folder that cannot
// be written costs only the next start's search.
void FontLibrary::RememberSystemFaces(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    temporary += fmt::format(".{}.part", getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kRememberedMagic << '\n' << SearchStamp() << '\n';
        for (int slot = 0; slot < 2; ++slot)
            for (int weight = 0; weight < 2; ++weight)
                if (const std::optional<Face>& face = faces_[slot][weight])
                    out << fmt::format("{} {} {} {} {} {}\n", slot, weight, face->index,
                                       face->syntheticBold ? 1 : 0, FileStamp(face->file), face->file);
        if (!out.flush()) {
            Log::Debug("FontLibrary: cannot write {}; the next start searches for the faces again",
                       temporary.string());
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
}

void FontLibrary::FindSystemFaces() {
    const std::optional<std::filesystem::path> remembered = RememberedFacesFile();
    if (remembered && RecallSystemFaces(*remembered)) return;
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
    if (remembered) RememberSystemFaces(*remembered);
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
