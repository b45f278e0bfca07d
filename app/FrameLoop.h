#pragma once
// FrameLoop: runs the game's frames, from the platform's events to the picture on the screen.

#include <cstdint>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/render/RenderDevice.h"

union SDL_Event;

namespace engine {
class ImGuiLayer;
class Scene;
class ScriptRunner;
}  // namespace engine

// One frame: Input::BeginFrame; SDL's events to the device, the focused text field, Input or the quit
// flag; the script's commands; the UI event router; scene.Frame(dt); the overlay's panels; the UI's quads;
// the UI drawer, which redraws only where the quads differ from the last frame's on the picture the device
// keeps; the overlay; the script's captures; on the last frame the screenshot; present (from the second
// frame on, the sound device opens without holding up a frame, unless the run ends); scene.EndFrame(). It
// runs until the window is closed (SDL_QUIT, which SIGINT and SIGTERM send too), or for --frames frames, or
// until the script quits or fails. A headless run ends when its script does, and draws one frame when it has
// neither script nor --frames; a window stays open after its script's last line. While the window is
// minimised or hidden the loop sleeps until the next event, and that time is no game time. A window draws on
// demand: a frame whose picture would be the one on the screen (the same quads, no overlay, no capture asked
// for, no window event) is neither drawn nor presented, and the loop then waits for the next event or a tenth
// of a second, whichever comes first, before it runs the next frame. Headless runs, --fixed-dt, --frames and
// --screenshot runs, and windowed frames while a script runs draw every frame, as before. The window's size
// and position are saved once they have stayed put for kPlacementSettleSeconds, and when the run ends. Main
// thread only.
class FrameLoop {
public:
    static constexpr int kScriptFailed = 3;
    static constexpr double kPlacementSettleSeconds = 0.5;

    // `overlay` draws the debug and banner panels above the UI and takes the events over them. `script`
    // (observed, may be null) is played into the frames; messages name it by its --script file.
    FrameLoop(engine::RenderDevice& device, engine::Scene& scene, engine::ImGuiLayer& overlay,
              const Options& options, engine::ScriptRunner* script = nullptr);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The process exit code: 0; 1 when the screenshot could not be written; kScriptFailed when the
    // script failed, or was still running when --frames ended the run (each logged with its line).
    int Run();

private:
    // One turn of the loop: the exit code once the run ends.
    std::optional<int> Step();
    // The platform's waits (FrameLoopRun.cpp): the desktop sleeps, the browser paces the frames itself.
    // Until the next event, or at most `timeoutMs` when it is not negative.
    static void PauseUntilEvent(int timeoutMs = -1);
    static void PauseFor(double seconds);
    void PumpEvents();
    void FeedInput(const SDL_Event& event);
    // The screen-saver wish of the game (engine::Application).
    void ApplyApplicationSettings();
    double NextDeltaTime();
    // Returns false when the screenshot was asked for and could not be written.
    bool DrawFrame(double dt, bool last);
    bool ScriptEndsTheRun() const;
    int ExitCode(bool screenshotSaved) const;
    // Saves the window's placement when it changed and has settled (or at once, at the end of the run).
    void RememberPlacement(bool finalSave);

    engine::RenderDevice& device_;
    engine::Scene& scene_;
    engine::ImGuiLayer& overlay_;
    std::optional<double> fixedDt_;
    std::optional<std::string> screenshot_;
    engine::ScriptRunner* script_;
    std::string scriptName_;
    int frameLimit_;  // 0: until the window is closed
    int framesDrawn_ = 0;
    std::uint64_t lastCounter_;
    bool onDemand_;
    bool redraw_ = true;               // the window's picture is gone: the next frame is drawn
    bool unchangedFrame_ = false;      // the last frame was not drawn
    std::uint64_t lastSignature_ = 0;  // of the picture on the screen
    bool quitRequested_ = false;
    bool screenKeptOn_ = false;
    std::uint64_t placementChanges_ = 0;
    std::uint64_t placementChangedAt_ = 0;  // SDL ticks of the last move or resize seen
    std::optional<engine::WindowPlacement> savedPlacement_;
};
