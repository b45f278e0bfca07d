// The desktop's loop: the frames run one after the other on this thread until the run ends.
#include <SDL.h>

#include "app/FrameLoop.h"

int FrameLoop::Run() {
    while (true)
        if (const std::optional<int> exitCode = Step()) return *exitCode;
}

void FrameLoop::PauseUntilEvent(int timeoutMs) {
    // Either leaves the event queued for the next frame.
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void FrameLoop::PauseFor(double seconds) {
    SDL_Delay(static_cast<Uint32>(seconds * 1000));
}
