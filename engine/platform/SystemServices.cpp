/*
 * Serves the game's requests to the desktop through SDL, turning SDL's C results into strings,
 * indices and optionals and freeing what SDL allocated. Language() feeds the player's first
 * preferred locale to LanguageName, which settles Chinese by country and looks other codes up in a
 * sorted table. The render device decides whether there is a window and which one a message box
 * belongs to. The only state kept between calls is a clipboard string, used while SDL's video
 * subsystem is down.
 */
#include "engine/platform/SystemServices.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine::platform {
namespace {

// Both views point at string literals, so the table can be constexpr and owns nothing. The binary
// search relies on `code` order: a row added out of place can hide itself and its neighbours.
struct NamedLanguage {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes, sorted for the lookup.
constexpr std::array kLanguages{
    NamedLanguage{"af", "Afrikaans"},  NamedLanguage{"ar", "Arabic"},    NamedLanguage{"be", "Belarusian"},
    NamedLanguage{"bg", "Bulgarian"},  NamedLanguage{"ca", "Catalan"},   NamedLanguage{"cs", "Czech"},
    NamedLanguage{"da", "Danish"},     NamedLanguage{"de", "German"},    NamedLanguage{"el", "Greek"},
    NamedLanguage{"en", "English"},    NamedLanguage{"es", "Spanish"},   NamedLanguage{"et", "Estonian"},
    NamedLanguage{"eu", "Basque"},     NamedLanguage{"fi", "Finnish"},   NamedLanguage{"fo", "Faroese"},
    NamedLanguage{"fr", "French"},     NamedLanguage{"he", "Hebrew"},    NamedLanguage{"hu", "Hungarian"},
    NamedLanguage{"id", "Indonesian"}, NamedLanguage{"is", "Icelandic"}, NamedLanguage{"it", "Italian"},
    NamedLanguage{"ja", "Japanese"},   NamedLanguage{"ko", "Korean"},    NamedLanguage{"lt", "Lithuanian"},
    NamedLanguage{"lv", "Latvian"},    NamedLanguage{"nb", "Norwegian"}, NamedLanguage{"nl", "Dutch"},
    NamedLanguage{"nn", "Norwegian"},  NamedLanguage{"no", "Norwegian"}, NamedLanguage{"pl", "Polish"},
    NamedLanguage{"pt", "Portuguese"}, NamedLanguage{"ro", "Romanian"},  NamedLanguage{"ru", "Russian"},
    NamedLanguage{"sk", "Slovak"},     NamedLanguage{"sl", "Slovenian"}, NamedLanguage{"sv", "Swedish"},
    NamedLanguage{"th", "Thai"},       NamedLanguage{"tr", "Turkish"},   NamedLanguage{"uk", "Ukrainian"},
    NamedLanguage{"vi", "Vietnamese"},
};

// SDL's view of the desktop. The clipboard needs SDL's video subsystem, which only a window brings up:
// a headless run keeps its own, so what the game copies it can still paste.
class SdlSystemServices final : public SystemServices {
public:
    bool Windowed() const override {
        // A missing device and a headless one both count as no window.
        const RenderDevice* device = RenderDevice::Current();
        return device && !device->Headless();
    }

    std::string Language() const override {
        SDL_Locale* locales = SDL_GetPreferredLocales();
        if (!locales) return "Unknown";
        // The list ends with an entry without a language; the first is the one the player prefers.
        const std::string name =
            locales->language ? LanguageName(locales->language, locales->country ? locales->country : "")
                              : "Unknown";
        // This releases the strings the entries point to as well, so the name has to be worked
        // out, as a copy, before it.
        SDL_free(locales);
        return name;
    }

    std::optional<std::size_t> ShowMessageBox(const MessageBoxContent& box) override {
        std::vector<SDL_MessageBoxButtonData> buttons;
        // The index doubles as the button's id, so SDL's answer needs no translation. With three
        // buttons and escapeButton 2, button 0 takes Return, 2 takes Esc and 1 neither; a lone
        // button with escapeButton 0 takes both, which is why the flags are combined. The texts
        // are borrowed from `box`, which outlives the blocking call.
        for (std::size_t i = 0; i < box.buttons.size(); ++i) {
            Uint32 flags = 0;
            if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i == box.escapeButton) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            buttons.push_back({flags, static_cast<int>(i), box.buttons[i].c_str()});
        }
        const RenderDevice* device = RenderDevice::Current();
        const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                      device ? device->Window() : nullptr,
                                      box.title.c_str(),
                                      box.message.c_str(),
                                      static_cast<int>(buttons.size()),
                                      buttons.data(),
                                      nullptr};
        int pressed = -1;
        // A failed call returns nullopt, kept apart from a box that was shown and closed without a
        // button, which leaves `pressed` at -1.
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            Log::Warning("SystemServices: cannot show the message box \"{}\": {}", box.title, SDL_GetError());
            return std::nullopt;
        }
        // Closing the box without a button counts as Esc.
        if (pressed < 0 || static_cast<std::size_t>(pressed) >= box.buttons.size()) return box.escapeButton;
        return static_cast<std::size_t>(pressed);
    }

    std::string ClipboardText() override {
        // Asked on each call, not remembered, because the video subsystem can start later; from
        // then on the system's clipboard is read and ownClipboard_ is not.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return ownClipboard_;
        char* text = SDL_GetClipboardText();  // "" on failure, never null
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }

    void SetClipboardText(const std::string& text) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ownClipboard_ = text;
            return;
        }
        if (SDL_SetClipboardText(text.c_str()) != 0)
            Log::Warning("SystemServices: cannot put {} bytes on the clipboard: {}", text.size(),
                         SDL_GetError());
    }

    std::string OpenAddress(const std::string& url) override {
        // Zero means the request was handed on, not that a page has opened.
        if (SDL_OpenURL(url.c_str()) == 0) return {};
        return SDL_GetError();
    }

private:
    std::string ownClipboard_;
};

}  // namespace

std::unique_ptr<SystemServices> SystemServices::Desktop() {
    return std::make_unique<SdlSystemServices>();
}

std::string LanguageName(std::string_view language, std::string_view country) {
    // Chinese has no row in the table, so it is settled first: "zh" with "HK" gives
    // ChineseTraditional, with "SG" ChineseSimplified. Elsewhere the country is ignored: "pt" with
    // "BR" is plain Portuguese.
    if (language == "zh") {
        if (country.empty()) return "Chinese";
        return country == "TW" || country == "HK" || country == "MO" ? "ChineseTraditional"
                                                                     : "ChineseSimplified";
    }
    const auto* found =
        std::lower_bound(kLanguages.begin(), kLanguages.end(), language,
                         [](const NamedLanguage& entry, std::string_view code) { return entry.code < code; });
    // The search gives the first code not below the one asked for, so equality must still be
    // tested: "ga" lands on "he", and "zu" runs off the end. Both are Unknown.
    return found != kLanguages.end() && found->code == language ? std::string(found->name) : "Unknown";
}

}  // namespace engine::platform
