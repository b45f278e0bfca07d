#pragma once
// RenderDevice: the window (or the headless surface) and the renderer that draws into it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

// Where a window stands on the desktop and how big it is, in screen coordinates.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

// Fields in the order designated initialisers name them: Create({.headless = true, .width = 720, ...}).
struct DeviceOptions {
    bool headless = false;  // no window: a software renderer on an offscreen surface of width × height
    int width = 540;        // window size in screen coordinates (portrait by default); pixels when headless
    int height = 960;
    std::string title = "字林奇旅";
    bool vsync = true;
    // The window's placement at the end of an earlier run. Its size is used when it fits a display, its
    // position when it also lies on that display; otherwise (logged) the window opens at width × height,
    // centred.
    std::optional<WindowPlacement> remembered = std::nullopt;
};

// Contract: main thread only, one device at a time. Windowed: resizable, high-DPI aware (draws in
// device pixels), vsync, an accelerated renderer when one exists and the software one otherwise; F11
// and Alt+Enter toggle fullscreen. Headless: a software renderer on a surface, no window, nothing presented.
// Screen::SetSize follows the drawable size. The windowed device brings up SDL's video subsystem itself
// (and shuts it down again); headless needs no SDL subsystem at all.
class RenderDevice {
public:
    // nullptr after logging the SDL error when neither kind of renderer can be made, or while another
    // device exists.
    static std::unique_ptr<RenderDevice> Create(const DeviceOptions& options);
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    ~RenderDevice();

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    bool Headless() const { return window_ == nullptr; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    // Device pixels per window coordinate (mouse positions come in window coordinates): 1 headless and on
    // X11, 2 on a doubled high-DPI display.
    float PixelDensity() const { return pixelDensity_; }
    // True while the window is minimised or hidden: the loop then skips drawing and waits.
    bool Idle() const { return idle_; }

    // Changes whenever the textures made so far may have lost their content (the renderer was reset, or
    // this is a new device): caches store it with their textures and rebuild when it differs. Never 0.
    std::uint64_t TextureGeneration() const { return textureGeneration_; }

    // Window events (resize, move, minimise, F11, Alt+Enter) and renderer resets; true when the event was
    // the device's.
    bool HandleEvent(const SDL_Event& event);
    void ToggleFullscreen();
    // The window's placement, worth remembering: nullopt headless, fullscreen, minimised or maximised.
    std::optional<WindowPlacement> Placement() const;
    // Counts the window's moves and resizes, so a caller can tell the placement changed.
    std::uint64_t PlacementChanges() const { return placementChanges_; }

    void Clear(Color color);

    // The UI's picture, kept from frame to frame so that a frame need only redraw what changed. Software
    // renderers draw on their own surface, which keeps it; accelerated ones into a target texture, put on
    // the screen by EndPicture. BeginPicture makes it the target and returns true when it still holds what
    // was drawn into it last (false the first time, after a resize, a window event or a renderer reset),
    // counting on the caller to draw it whole when it says false.
    bool BeginPicture();
    void EndPicture();
    // True for the software renderers: what is drawn over the picture after EndPicture lands on it.
    bool PictureIsScreen() const { return pictureIsScreen_; }

    // For the software renderers, a faster SDL_RenderCopy of a blended texture whose colour or alpha is
    // tinted, with the same pixels: `source` (texels of a texture that keeps its pixels) blended 1:1 onto
    // the picture with its top left at `target`'s, cut to `clip`. False, drawing nothing, where it cannot
    // (an accelerated renderer, no pixels kept, a layout it does not read): SDL must then draw it.
    bool BlendCopy(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                   const SDL_Rect& clip, Tint tint);
    // The same for an untinted stretch of part of `texture` that is all one pixel, `texel`, over `target`.
    bool BlendTexel(const Texture& texture, std::uint32_t texel, const SDL_Rect& target,
                    const SDL_Rect& clip);
    // The same for a blended fill of `color` (SDL_RenderFillRect with SDL_BLENDMODE_BLEND).
    bool BlendFill(const SDL_Rect& target, const SDL_Rect& clip, Tint color);

    // For the software renderers: keeps a copy of `area` of the picture aside, and puts it back. A drawer
    // keeps there what lies below quads that change every frame, so that it need not draw it again. False
    // when there is no software picture (or, for RestorePart, no copy of its size).
    bool StorePart(const SDL_Rect& area);
    bool RestorePart(const SDL_Rect& area);

    void Present();
    // The drawn frame (whole, or a region in device pixels, cut to the frame), read before Present.
    // Empty, after a log line, when the region lies outside the frame or reading fails.
    RgbImage Capture(std::optional<Rect> region = std::nullopt) const;
    // For code that runs before the frame is drawn and cannot read it itself: the next Present captures
    // the frame as Capture does, just before showing it, and hands the picture to `done`.
    void CaptureAtPresent(std::optional<Rect> region, std::function<void(RgbImage)> done);
    // True while a capture waits for the next Present, which must then come.
    bool CapturePending() const { return !captureRequests_.empty(); }

    // A texture from an RGBA surface (the surface stays the caller's), blended and linearly filtered;
    // nullptr after logging on failure.
    std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface) const;
    // A texture from the bytes of a PNG or JPEG file, as the other overload makes it. Other formats are
    // refused: SDL_image's other readers are not meant for pictures that come from outside. nullptr, with
    // the reason in `error`, when the bytes hold no such picture or no texture can be made.
    std::unique_ptr<Texture> CreateTexture(std::span<const std::uint8_t> encoded, std::string& error) const;

    // The one device, for widgets that make textures while drawing; nullptr when none exists.
    static RenderDevice* Current() { return current_; }

private:
    friend class Texture;

    RenderDevice() = default;
    bool Open(const DeviceOptions& options);
    bool OpenWindow(const DeviceOptions& options);
    bool OpenSurface(const DeviceOptions& options);
    void RefreshSize();
    void RefreshIdle();
    // The surface a software renderer draws on, when its pixels can be written directly; else nullptr.
    SDL_Surface* SoftwarePicture() const;

    static inline RenderDevice* current_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    float pixelDensity_ = 1;
    bool idle_ = false;
    std::uint64_t placementChanges_ = 0;
    std::optional<WindowPlacement> windowed_;  // the placement fullscreen was entered from
    std::uint64_t textureGeneration_ = 0;
    bool pictureIsScreen_ = false;         // a software renderer: the screen keeps what was drawn on it
    SDL_Texture* picture_ = nullptr;       // otherwise the picture lives here
    std::uint64_t pictureGeneration_ = 0;  // the texture generation picture_ was made in
    bool pictureKept_ = false;
    struct CaptureRequest {
        std::optional<Rect> region;
        std::function<void(RgbImage)> done;
    };
    std::vector<CaptureRequest> captureRequests_;
    SDL_Surface* store_ = nullptr;                                     // see StorePart
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);  // Textures watch it expire
};

}  // namespace engine
