// The browser's loop: the page calls one turn per animation frame (emscripten_set_main_loop), so the tab
// stays responsive without ASYNCIFY. Run never returns: the frame loop's objects on main's stack stay alive
// while the page runs.
#include <emscripten.h>

#include "app/FrameLoop.h"
#include "engine/io/Log.h"
#include "web/platform/TextBridge.h"

int FrameLoop::Run() {
    emscripten_set_main_loop_arg(
        [](void* loop) {
            const std::optional<int> exitCode = static_cast<FrameLoop*>(loop)->Step();
            web::SyncTextField();
            if (exitCode) {
                engine::Log::Info("FrameLoop: the run ended with code {}", *exitCode);
                emscripten_cancel_main_loop();
            }
        },
        this, 0, true);
    return 0;  // not reached: the simulated infinite loop unwinds main instead
}

// A hidden tab gets no animation frames: the browser does the waiting.
void FrameLoop::PauseUntilEvent(int) {}
void FrameLoop::PauseFor(double) {}
