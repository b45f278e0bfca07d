#pragma once
// SdlEvents: the SDL mouse events tests feed to what reads SDL's events directly (the ImGui overlay).

#include <SDL.h>

namespace sdltest {

inline SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

}  // namespace sdltest
