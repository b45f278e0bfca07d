// The system's services in a browser tab: the page's clipboard, its dialogs for message boxes, and new
// tabs for addresses (SDL opens them with window.open(url, "_blank")).
#include <SDL.h>
#include <emscripten.h>

#include <memory>

#include "engine/io/Log.h"
#include "engine/platform/SystemServices.h"

extern "C" void tallyfern_set_clipboard(const char* text);  // web/library.js

// alert() for one button, confirm() for two (OK is the first); the index pressed.
EM_JS(int, tallyfern_message_box, (const char* title, const char* message, int buttons), {
    const text = UTF8ToString(title) + "\n\n" + UTF8ToString(message);
    if (buttons < 2) {
        alert(text);
        return 0;
    }
    return confirm(text) ? 0 : 1;
});

namespace {

using engine::platform::MessageBoxContent;

class BrowserServices final : public engine::platform::SystemServices {
public:
    bool Windowed() const override { return true; }

    std::string Language() const override {
        SDL_Locale* locales = SDL_GetPreferredLocales();  // navigator.languages
        if (!locales) return "Unknown";
        const std::string name =
            locales->language
                ? engine::platform::LanguageName(locales->language, locales->country ? locales->country : "")
                : "Unknown";
        SDL_free(locales);
        return name;
    }

    std::optional<std::size_t> ShowMessageBox(const MessageBoxContent& box) override {
        if (box.buttons.size() > 2) {
            engine::Log::Warning("SystemServices: the page cannot show \"{}\" with {} buttons", box.title,
                                 box.buttons.size());
            return std::nullopt;
        }
        const int pressed = tallyfern_message_box(box.title.c_str(), box.message.c_str(),
                                                  static_cast<int>(box.buttons.size()));
        if (pressed == 1) return box.escapeButton;  // Cancel, or closing the dialog
        return static_cast<std::size_t>(pressed);
    }

    // The page's clipboard cannot be read without asking the player, so what the game copied is kept here.
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::string& text) override {
        clipboard_ = text;
        tallyfern_set_clipboard(text.c_str());
    }

    std::string OpenAddress(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return {};
        return SDL_GetError();
    }

private:
    std::string clipboard_;
};

// Installed before main runs, for the whole life of the page.
const bool kInstalled =
    (engine::platform::SystemServices::Install(std::make_unique<BrowserServices>()), true);

}  // namespace
