#include "app/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "app/WindowMemory.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/ProbeHook.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/time/Application.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIDrawer.h"

namespace {
// The deep teal blue behind every page.
const engine::Color kBackground = engine::Color::FromBytes(36, 76, 101);
// A longer frame (a stall, a debugger) advances the game by this much only.
constexpr double kLongestFrame = 0.1;
// How long a window whose picture did not change waits for an event before it runs the game's clock again.
constexpr Uint32 kIdleTickMs = 100;
// Turns of the loop, drawn or not: what a measuring tool divides an idle window's costs by.
std::atomic<std::uint64_t> framesRun{0};

// --frames; without it, one frame for a headless run without a script, else no limit.
int FrameLimit(const Options& options, bool headless) {
    if (options.frames) return *options.frames;
    return headless && !options.script ? 1 : 0;
}

// The keys the game reacts to; the keypad's Enter counts as Enter.
std::optional<engine::Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Back;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        default: return std::nullopt;
    }
}
}  // namespace

FrameLoop::FrameLoop(engine::RenderDevice& device, engine::Scene& scene, engine::ImGuiLayer& overlay,
                     const Options& options, engine::ScriptRunner* script)
    : device_(device),
      scene_(scene),
      overlay_(overlay),
      fixedDt_(options.fixedDt),
      screenshot_(options.screenshot),
      script_(script),
      scriptName_(options.script.value_or("script")),
      frameLimit_(FrameLimit(options, device.Headless())),
      lastCounter_(SDL_GetPerformanceCounter()),
      onDemand_(!device.Headless() && !options.fixedDt && !options.frames && !options.screenshot),
      placementChanges_(device.PlacementChanges()),
      savedPlacement_(device.Placement()) {
    // Fingers and the mouse each arrive as themselves, never as each other's synthetic copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::PublishToProbe(engine::ProbeCounter::FramesRun,
                           [] { return framesRun.load(std::memory_order_relaxed); });
}

std::optional<int> FrameLoop::Step() {
    // Nothing changed on the last frame: wait for an event, or for the next tick of the game's clock,
    // whose timers may be due. Either way the game time still follows the wall clock.
    if (unchangedFrame_ && !quitRequested_) PauseUntilEvent(kIdleTickMs);
    engine::Input::BeginFrame();
    PumpEvents();
    if (device_.Idle() && !quitRequested_) {
        PauseUntilEvent();
        lastCounter_ = SDL_GetPerformanceCounter();
        redraw_ = true;
        return std::nullopt;
    }
    if (script_) script_->BeforeFrame();
    ApplyApplicationSettings();
    const bool last =
        quitRequested_ || (frameLimit_ > 0 && framesDrawn_ + 1 >= frameLimit_) || ScriptEndsTheRun();
    const bool drawn = DrawFrame(NextDeltaTime(), last);
    RememberPlacement(last);
    if (last) return ExitCode(drawn);
    return std::nullopt;
}

bool FrameLoop::ScriptEndsTheRun() const {
    if (!script_) return false;
    using State = engine::ScriptRunner::State;
    switch (script_->GetState()) {
        case State::Running: return false;
        case State::Finished: return device_.Headless();
        case State::Quit:
        case State::Failed: return true;
    }
    return true;
}

// Script failures come first, so a failed script gives kScriptFailed even when the screenshot
// could not be written either. A script still running counts as a failure only without a quit
// request: closing the window halfway through it is a normal end.
int FrameLoop::ExitCode(bool screenshotSaved) const {
    if (script_) {
        using State = engine::ScriptRunner::State;
        const auto state = script_->GetState();
        if (state == State::Failed) {
            const engine::ScriptError& failure = script_->Failure();
            engine::Log::Error("{}:{}: {}", scriptName_, failure.line, failure.reason);
            return kScriptFailed;
        }
        if (state == State::Running && !quitRequested_) {
            engine::Log::Error("{}:{}: the script was still running when --frames ended the run", scriptName_,
                               script_->Line());
            return kScriptFailed;
        }
    }
    return screenshotSaved ? 0 : 1;
}

void FrameLoop::RememberPlacement(bool finalSave) {
    if (device_.Headless()) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (device_.PlacementChanges() != placementChanges_) {
        placementChanges_ = device_.PlacementChanges();
        placementChangedAt_ = now;
    }
    if (!finalSave && static_cast<double>(now - placementChangedAt_) < kPlacementSettleSeconds * 1000) return;
    const auto placement = device_.Placement();
    if (!placement || placement == savedPlacement_) return;
    WindowMemory::Save(*placement);
    savedPlacement_ = placement;
}

void FrameLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            quitRequested_ = true;
        else if (device_.HandleEvent(event))
            redraw_ = true;  // resized, exposed or reset: the window's picture is gone
        else if (!overlay_.HandleEvent(event) && !engine::TextInput::HandleEvent(event))
            FeedInput(event);
    }
}

// Keys and pointers. Mouse positions come in window coordinates, fingers in fractions of the window; Input
// wants device pixels.
void FrameLoop::FeedInput(const SDL_Event& event) {
    using engine::PointerEvent;
    const auto mouse = [&](PointerEvent::Kind kind, int x, int y) {
        const float density = device_.PixelDensity();
        engine::Input::Feed({.kind = kind,
                             .device = PointerEvent::Device::Mouse,
                             .position = {static_cast<float>(x) * density, static_cast<float>(y) * density}});
    };
    const auto finger = [&](PointerEvent::Kind kind) {
        engine::Input::Feed({.kind = kind,
                             .device = PointerEvent::Device::Finger,
                             .fingerId = static_cast<int>(event.tfinger.fingerId),
                             .position = {event.tfinger.x * static_cast<float>(device_.PixelWidth()),
                                          event.tfinger.y * static_cast<float>(device_.PixelHeight())}});
    };
    switch (event.type) {
        case SDL_KEYDOWN:
            if (const auto key = KeyOf(event.key.keysym.sym); key && !event.key.repeat)
                engine::Input::FeedKey(*key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                mouse(PointerEvent::Kind::Down, event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                mouse(PointerEvent::Kind::Up, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION: mouse(PointerEvent::Kind::Move, event.motion.x, event.motion.y); break;
        // As the system reports it: a touchpad set to natural scrolling comes already turned round.
        case SDL_MOUSEWHEEL: engine::Input::FeedWheel(event.wheel.preciseY); break;
        case SDL_FINGERDOWN: finger(PointerEvent::Kind::Down); break;
        case SDL_FINGERMOTION: finger(PointerEvent::Kind::Move); break;
        case SDL_FINGERUP: finger(PointerEvent::Kind::Up); break;
        default: break;
    }
}

// The platform loop is the one place that reads the wall clock: it turns it into the frame's game time.
void FrameLoop::ApplyApplicationSettings() {
    const bool keepOn = engine::Application::KeepScreenOn();
    // SDL is called only when the wish changes, not every frame.
    if (keepOn != screenKeptOn_) {
        keepOn ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        screenKeptOn_ = keepOn;
    }
}

// A window waits out the rest of the frame the game's frame rate allows; a headless run never waits.
double FrameLoop::NextDeltaTime() {
    const int target = engine::Application::TargetFrameRate();
    if (!device_.Headless() && target > 0) {
        const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency;
        const double rest = 1.0 / target - elapsed;
        if (rest > 0.001) PauseFor(rest);
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double measured =
        static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return fixedDt_ ? *fixedDt_ : std::min(measured, kLongestFrame);
}

bool FrameLoop::DrawFrame(double dt, bool last) {
    framesRun.fetch_add(1, std::memory_order_relaxed);
    // The sound waits for the first picture; a run that ends with it has nothing left to sound.
    if (framesDrawn_ > 0 && !last) engine::AudioSystem::OpenWithoutWaiting();
    engine::EventRouter::Process(scene_);
    scene_.Frame(dt);
    // The overlay's panels run first: what they do to the scene is then in the picture gathered next.
    const bool overlayOpen = overlay_.BeginFrame(static_cast<float>(dt));
    const bool overlayDraws = overlayOpen && overlay_.BuildFrame();
    const std::uint64_t signature = engine::UIDrawer::Prepare(scene_, device_);
    const bool scriptRunning = script_ && script_->GetState() == engine::ScriptRunner::State::Running;
    const bool draw = !onDemand_ || last || scriptRunning || overlayDraws || redraw_ ||
                      device_.CapturePending() || signature != lastSignature_;
    bool saved = true;
    if (draw) {
        const bool kept = device_.BeginPicture();
        // Where the overlay lands on the kept picture, the drawer redraws below it and says when it must
        // be drawn again; elsewhere it goes over the picture's copy, every frame.
        std::optional<engine::UIDrawer::Layer> layer;
        if (overlayDraws && device_.PictureIsScreen())
            layer = engine::UIDrawer::Layer{overlay_.BuiltArea(), overlay_.BuiltSignature()};
        const engine::UIDrawer::Redrawn redrawn = engine::UIDrawer::Redraw(device_, kBackground, kept, layer);
        device_.EndPicture();
        if (overlayOpen) overlay_.RenderFrame(!device_.PictureIsScreen() || redrawn.layerDrawn);
        if (script_) script_->AfterDraw(&device_);
        if (last && screenshot_) {
            saved = device_.Capture().SavePng(*screenshot_);
            if (saved) engine::Log::Info("FrameLoop: frame {} written to {}", framesDrawn_ + 1, *screenshot_);
        }
        device_.Present();
        ++framesDrawn_;
        lastSignature_ = signature;
        redraw_ = false;
    } else if (overlayOpen) {
        overlay_.RenderFrame();  // closes its frame; it has nothing to draw
    }
    unchangedFrame_ = !draw;
    scene_.EndFrame();
    return saved;
}
