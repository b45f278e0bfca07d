#pragma once
// FontLibrary: the game's typeface (a Chinese one, regular and bold) and a fallback, each opened once and
// set to the pixel size asked for.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontWeight { Regular, Bold };
// Main: the Chinese face. Fallback: a second face for code points the main one lacks.
enum class FontSlot { Main, Fallback };

// Contract: main thread only. The faces are found once, at construction, through fontconfig
// ("sans-serif:lang=zh-cn", so the face index inside a collection picks the simplified-Chinese glyph
// shapes); a weight the system lacks is drawn as synthetic bold. When no face with Chinese glyphs exists
// (or the given file cannot be opened) the library logs an error once and every font is null, so text
// draws nothing.
// A face inside a font file (a collection holds several; the index picks the regional glyph shapes).
struct FontFace {
    std::string file;
    int index = 0;
};

// The face the game's text uses, for other text systems (the ImGui overlay): the file from TALLYFERN_FONT,
// or fontconfig's simplified-Chinese match; nullopt when there is none.
std::optional<FontFace> FindChineseFace();

class FontLibrary {
public:
    // `fontFile`: use this file (its first face for both weights, no fallback) instead of asking fontconfig.
    explicit FontLibrary(std::optional<std::filesystem::path> fontFile = std::nullopt);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The file named by the environment variable TALLYFERN_FONT, when it is set and not empty.
    static std::optional<std::filesystem::path> FontFileFromEnvironment();

    // Libraries made from now on keep the faces fontconfig found in this file and take them from it at
    // later starts, while the font files and fontconfig's configuration and caches are unchanged:
    // fontconfig reads its whole configuration for a search, which took longer than anything else the
    // start does with text. nullopt: every library asks fontconfig. Not in the browser.
    static void RememberFacesIn(std::optional<std::filesystem::path> file);

    // True when the Chinese face was found and opens.
    bool Available() const;
    // The face set to this pixel size (its em height). Each face is opened on first use and kept, and
    // the next call for another size changes that same font, so hold the pointer only for the operation
    // at hand. nullptr when the slot has no face or the face cannot be opened or set to that size.
    TTF_Font* Get(FontSlot slot, FontWeight weight, int pixelSize);
    // The slot that draws the code point: the main face unless only the fallback has a glyph for it.
    FontSlot SlotFor(char32_t codePoint, FontWeight weight, int pixelSize);

private:
    struct Face {
        std::string file;
        long index = 0;
        bool syntheticBold = false;
    };
    struct OpenFace;

    // The faces the platform offers (FontSearch.cpp): fontconfig's on the desktop, the bundled one in a
    // browser.
    void FindSystemFaces();
    // The faces of an earlier search, when they still hold (FontSearch.cpp); false otherwise.
    bool RecallSystemFaces(const std::filesystem::path& file);
    void RememberSystemFaces(const std::filesystem::path& file);
    void UseFile(const std::filesystem::path& file);
    bool CheckMainFace();
    std::optional<Face>& FaceOf(FontSlot slot, FontWeight weight);
    OpenFace& OpenOf(FontSlot slot, FontWeight weight);

    static std::optional<std::filesystem::path>& RememberedFacesFile();

    std::optional<Face> faces_[2][2];   // [slot][weight]
    std::unique_ptr<OpenFace[]> open_;  // [slot * 2 + weight]
    bool ttfStarted_ = false;
};

}  // namespace engine
