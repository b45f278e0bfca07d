#include "web/platform/TextBridge.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <string_view>

EM_JS(void, tallyfern_text_field, (int active), {
    if (Module.tallyfernTextField) Module.tallyfernTextField(!!active);
});

// Called by the page with committed text (a composition's result, or typed characters). SDL's text
// events hold at most 31 bytes, so longer text goes in pieces cut between characters.
extern "C" EMSCRIPTEN_KEEPALIVE void tallyfern_type_text(const char* text) {
    std::string_view rest(text);
    constexpr std::size_t kMost = sizeof(SDL_TextInputEvent::text) - 1;
    while (!rest.empty()) {
        std::size_t length = std::min(rest.size(), kMost);
        while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) --length;
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.timestamp = SDL_GetTicks();
        std::memcpy(event.text.text, rest.data(), length);
        SDL_PushEvent(&event);
        rest.remove_prefix(length);
    }
}

namespace web {

void SyncTextField() {
    static bool active = false;
    const bool now = SDL_IsTextInputActive() == SDL_TRUE;
    if (now == active) return;
    active = now;
    tallyfern_text_field(active ? 1 : 0);
}

}  // namespace web
