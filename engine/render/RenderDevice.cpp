/*
 * Opens an SDL renderer on a window or, headless, on a surface in memory, and takes a frame from
 * clearing to presenting. BeginPicture and EndPicture bracket the drawing, and Present serves
 * waiting captures before it shows the result. HandleEvent steers the next frame through shared
 * state: a reset gives textureGeneration_ a new value, and resets and window events clear
 * pictureKept_, which tells BeginPicture's caller whether the last picture still stands. With a
 * software renderer, the blending, storing and restoring methods work on the screen's pixels
 * directly, after flushing what SDL has queued.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/core.h>

#include "engine/input/Screen.h"
#include "engine/io/Log.h"
#include "engine/render/ImageLibrary.h"

namespace engine {
namespace {

// Generations are unique across devices, so a texture cached from an earlier device never looks current.
std::uint64_t NextTextureGeneration() {
    // The first number handed out is 1, so 0 never names a generation.
    static std::uint64_t last = 0;
    return ++last;
}

// Blended and linearly filtered, as every texture of the device; nullptr when SDL cannot make it.
SDL_Texture* TextureFrom(SDL_Renderer* renderer, SDL_Surface& surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, &surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The window's placement at the start: the remembered one where a display holds it, else the default
// size centred. A remembered size larger than every display's usable area (a monitor since unplugged) is
// not worth keeping; nor is a position off every display, though its size is.
WindowPlacement StartPlacement(const DeviceOptions& options) {
    const WindowPlacement fallback{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height};
    if (!options.remembered) return fallback;
    const WindowPlacement& wanted = *options.remembered;
    // The first display with room for the size, held back while the loop looks for one that
    // contains the remembered window whole.
    std::optional<WindowPlacement> sized;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) continue;
        if (wanted.width <= 0 || wanted.height <= 0 || wanted.width > usable.w || wanted.height > usable.h)
            continue;
        const SDL_Rect window{wanted.x, wanted.y, wanted.width, wanted.height};
        SDL_Rect overlap{};
        // An overlap as large as the window means it lies wholly inside. At x 1800 and 400 wide,
        // on a display ending at 1920, only 120 columns overlap, so the position is dropped. A
        // window straddling two displays is centred for the same reason.
        if (SDL_IntersectRect(&window, &usable, &overlap) && overlap.w == window.w && overlap.h == window.h)
            return wanted;
        if (!sized)
            sized = WindowPlacement{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                                    static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), wanted.width,
                                    wanted.height};
    }
    if (sized) {
        Log::Info("RenderDevice: the remembered window position ({}, {}) lies off the displays; centred",
                  wanted.x, wanted.y);
        return *sized;
    }
    Log::Info("RenderDevice: the remembered window size {}×{} fits no display; opening at {}×{}",
              wanted.width, wanted.height, options.width, options.height);
    return fallback;
}

// Pictures up to this many pixels keep a copy of them (see Texture::Uniform).
constexpr int kKeptPixels = 128 * 128;

// The pixel layouts the direct blends can work with. For others the empty result makes them return
// false, which leaves the drawing to SDL.
std::optional<PixelOrder> OrderOf(Uint32 format) {
    switch (format) {
        case SDL_PIXELFORMAT_ARGB8888: return PixelOrder::Argb;
        case SDL_PIXELFORMAT_ABGR8888: return PixelOrder::Abgr;
        case SDL_PIXELFORMAT_RGB888: return PixelOrder::Xrgb;
        default: return std::nullopt;
    }
}

// Clamps before scaling, so 1.2 gives 255 and -0.1 gives 0 instead of wrapping round; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
}

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(const DeviceOptions& options) {
    if (current_) {
        Log::Error("RenderDevice: a device already exists; only one can be open at a time");
        return nullptr;
    }
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("RenderDevice: cannot open a {}×{} surface", options.width, options.height);
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    // Dropping the half-opened device runs its destructor, which frees whatever Open had made.
    // Since current_ is set only after the renderer exists, a failed attempt does not block the
    // next one.
    if (!device->Open(options)) return nullptr;
    return device;
}

bool RenderDevice::Open(const DeviceOptions& options) {
    if (!(options.headless ? OpenSurface(options) : OpenWindow(options))) return false;
    // Flat quads have no texture to carry a blend mode: the renderer's own one applies to them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textureGeneration_ = NextTextureGeneration();
    current_ = this;
    RefreshSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // A software renderer draws on a surface that keeps its content after presenting, so the
    // screen itself serves as the kept picture and BeginPicture needs no target texture.
    pictureIsScreen_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info("RenderDevice: {} renderer, {}×{} pixels{}", info.name ? info.name : "unknown", pixelWidth_,
              pixelHeight_, window_ ? "" : ", headless");
    return true;
}

bool RenderDevice::OpenSurface(const DeviceOptions& options) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error("RenderDevice: cannot make a {}×{} surface: {}", options.width, options.height,
                   SDL_GetError());
        return false;
    }
    // The renderer draws into surface_ without owning it, so the surface has to outlive it; the
    // destructor frees them in that order.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("RenderDevice: cannot make a software renderer: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool RenderDevice::OpenWindow(const DeviceOptions& options) {
    // The desktop matches the window to its launcher and icon by this class; read when video starts.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "com.korvalen.tallyfern", 0);
    // The closing 0 leaves a value already set in the environment alone.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "com.korvalen.tallyfern", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("RenderDevice: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    // Tells the destructor to balance this start with a quit. A headless device never starts video
    // and so never stops it.
    videoStarted_ = true;
    // Has to follow the start of video, because the displays cannot be queried before it.
    const WindowPlacement start = StartPlacement(options);
    window_ = SDL_CreateWindow(options.title.c_str(), start.x, start.y, start.width, start.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error("RenderDevice: cannot open a window: {}", SDL_GetError());
        return false;
    }
    // SDL starts text input with every window; text fields start it again while they have the focus.
    SDL_StopTextInput();
    // A software renderer draws on the window's own surface: shown by the windowing system as it is (an X11
    // shared-memory image), not uploaded each frame into a texture of an OpenGL context, which without a
    // GPU costs a whole frame's worth of software rasterising in the game's process. Accelerated renderers
    // never use that surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) {
        Log::Warning("RenderDevice: no accelerated renderer ({}), drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    }
    if (!renderer_) {
        Log::Error("RenderDevice: cannot make a renderer: {}", SDL_GetError());
        return false;
    }
    return true;
}

// Frees in reverse order of dependence: the picture before its renderer, the renderer before the
// surface or window it draws on, video last. Each step is tested because Open may have failed
// halfway, and current_ is cleared only if this device had become the current one.
RenderDevice::~RenderDevice() {
    lifetime_.reset();
    if (store_) SDL_FreeSurface(store_);
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (current_ == this) current_ = nullptr;
}

// Reads the output size in pixels, which on a high-density display exceeds the window's own size:
// 2560 pixels across a window 1280 wide give a density of 2. When the query fails or gives nothing
// positive, the previous size stays in force.
void RenderDevice::RefreshSize() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return;
    pixelWidth_ = width;
    pixelHeight_ = height;
    if (window_) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        if (windowWidth > 0) pixelDensity_ = static_cast<float>(width) / static_cast<float>(windowWidth);
    }
    Screen::SetSize(width, height);
}

void RenderDevice::RefreshIdle() {
    // A headless device has no window and so is never idle.
    idle_ = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// Returns true when the event was the device's own: a renderer reset, an event of its window, or a
// fullscreen key.
bool RenderDevice::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Textures stamped with the old number now count as outdated; BeginPicture replaces
            // its own by the same comparison.
            textureGeneration_ = NextTextureGeneration();
            pictureKept_ = false;
            Log::Info("RenderDevice: the renderer was reset; textures are rebuilt");
            return true;
        case SDL_WINDOWEVENT:
            if (!window_ || event.window.windowID != SDL_GetWindowID(window_)) return false;
            // Only moves and size changes count as a new placement, whereas each event of this
            // window, whatever its kind, drops the kept picture below.
            if (event.window.event == SDL_WINDOWEVENT_MOVED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ++placementChanges_;
            pictureKept_ = false;  // resized, exposed, shown again: what the screen shows is gone
            RefreshIdle();
            RefreshSize();
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool altEnter =
                (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
            if (!window_ || (key != SDLK_F11 && !altEnter)) return false;
            // Repeats are swallowed without acting, or holding the key down would flip the window
            // back and forth.
            if (!event.key.repeat) ToggleFullscreen();
            return true;
        }
        default: return false;
    }
}

void RenderDevice::ToggleFullscreen() {
    if (!window_) return;
    // SDL's desktop fullscreen flag includes the bit of plain fullscreen, so this test is true for
    // either kind.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Has to be read before the switch, as Placement gives nothing for a fullscreen window. It
    // gives nothing for a maximised one either, and then there is no size to put back on return.
    if (!fullscreen) windowed_ = Placement();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning("RenderDevice: cannot switch fullscreen: {}", SDL_GetError());
    } else {
        Log::Info("RenderDevice: fullscreen {}", fullscreen ? "off" : "on");
        // Without a window manager nobody gives the window its old size back.
        if (fullscreen && windowed_) {
            SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
            SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
        }
    }
    RefreshSize();
}

// Gives a placement only for a window in its ordinary state. The size of a maximised, minimised,
// hidden or fullscreen window is not one to reopen with.
std::optional<WindowPlacement> RenderDevice::Placement() const {
    if (!window_) return std::nullopt;
    const Uint32 unusual = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED |
                           SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN;
    if ((SDL_GetWindowFlags(window_) & unusual) != 0) return std::nullopt;
    WindowPlacement placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    return placement;
}

void RenderDevice::Clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    // Clearing overwrites the target whatever the blend mode, so the colour's alpha is stored
    // rather than mixed with what was there.
    SDL_RenderClear(renderer_);
}

// Directs drawing to the kept picture. True means the last frame's content is still there, so
// redrawing what changed is enough; false means the whole frame must be drawn.
bool RenderDevice::BeginPicture() {
    if (!pictureIsScreen_) {
        int width = 0, height = 0;
        // The picture must match the output pixel for pixel and come from the current generation;
        // after a resize or a reset it is made anew.
        if (picture_ && (pictureGeneration_ != textureGeneration_ ||
                         SDL_QueryTexture(picture_, nullptr, nullptr, &width, &height) != 0 ||
                         width != pixelWidth_ || height != pixelHeight_)) {
            SDL_DestroyTexture(picture_);
            picture_ = nullptr;
        }
        if (!picture_) {
            pictureKept_ = false;
            picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         pixelWidth_, pixelHeight_);
            pictureGeneration_ = textureGeneration_;
            if (picture_) {
                // The finished picture replaces the screen's content instead of mixing with it,
                // and at equal sizes needs no filtering.
                SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
            } else {
                Log::Warning("RenderDevice: no {}×{} picture to keep ({}); every frame is drawn whole",
                             pixelWidth_, pixelHeight_, SDL_GetError());
            }
        }
        // Without a picture to keep, the screen's own content is undefined after each present.
        if (!picture_ || SDL_SetRenderTarget(renderer_, picture_) != 0) return false;
    }
    // Returns the old flag and sets it for the next frame: the first frame gets false, the second
    // true, until an event or a new texture clears it.
    return std::exchange(pictureKept_, true);
}

void RenderDevice::EndPicture() {
    if (pictureIsScreen_ || !picture_) return;
    // The screen must be the target again before Present, since Capture reads from whatever target
    // is set.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
}

// Gives the screen's pixels for direct access, or nullptr when the caller has to draw through SDL.
// The window's surface is asked for each time because SDL replaces it when the window is resized.
// Surfaces that need locking are refused, as nothing here locks them, and four bytes per pixel are
// required because the callers step in 32-bit units.
SDL_Surface* RenderDevice::SoftwarePicture() const {
    if (!pictureIsScreen_) return nullptr;
    SDL_Surface* screen = window_ ? SDL_GetWindowSurface(window_) : surface_;
    if (!screen || SDL_MUSTLOCK(screen) || screen->format->BytesPerPixel != 4) return nullptr;
    return screen;
}

// Blends part of a kept texture onto the software screen, unscaled. False means nothing was drawn
// here and SDL has to do it; a part that is clipped away entirely counts as done.
bool RenderDevice::BlendCopy(const Texture& texture, const SDL_Rect& source, const SDL_Rect& target,
                             const SDL_Rect& clip, Tint tint) {
    const std::uint32_t* pixels = texture.KeptPixels();
    SDL_Surface* screen = SoftwarePicture();
    if (!screen || !pixels || source.x < 0 || source.y < 0 || source.x + source.w > texture.Width() ||
        source.y + source.h > texture.Height())
        return false;
    const std::optional<PixelOrder> order = OrderOf(screen->format->format);
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    // Takes its size from the source: only the target's corner is used, so a stretched copy must
    // not come this way.
    const SDL_Rect placed{target.x, target.y, source.w, source.h};
    SDL_Rect bounds, visible;
    // Two cases share this exit: an unknown pixel order gives false, and a known one with nothing
    // visible gives true.
    if (!order || !SDL_IntersectRect(&clip, &whole, &bounds) ||
        !SDL_IntersectRect(&placed, &bounds, &visible))
        return order.has_value();
    SDL_RenderFlush(renderer_);  // what SDL still holds goes below
    // SDL counts the pitch in bytes, the pointers here in pixels: a pitch of 2560 is a step of
    // 640.
    const int pitch = screen->pitch / 4;
    // Skips in the source what clipping cut from the target. With the target at x 10 and the
    // visible part starting at 16, reading begins 6 texels further right; each row cut from the
    // top skips a full texture width.
    const std::uint32_t* from =
        pixels + static_cast<std::ptrdiff_t>(source.y + visible.y - target.y) * texture.Width() + source.x +
        (visible.x - target.x);
    auto* to = static_cast<std::uint32_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(visible.y) * pitch +
               visible.x;
    return BlendAsSdl(from, texture.Width(), texture.KeptOrder(), to, pitch, *order, visible.w, visible.h,
                      tint);
}

// Spreads one texel over the visible part of the target, passed on as a source with a row step of
// 0. The texel must be in the texture's kept order, and unlike in BlendCopy the target's own size
// counts.
bool RenderDevice::BlendTexel(const Texture& texture, std::uint32_t texel, const SDL_Rect& target,
                              const SDL_Rect& clip) {
    SDL_Surface* screen = SoftwarePicture();
    if (!screen || !texture.KeptPixels()) return false;
    const std::optional<PixelOrder> order = OrderOf(screen->format->format);
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    SDL_Rect bounds, visible;
    if (!order || !SDL_IntersectRect(&clip, &whole, &bounds) ||
        !SDL_IntersectRect(&target, &bounds, &visible))
        return order.has_value();
    SDL_RenderFlush(renderer_);
    const int pitch = screen->pitch / 4;
    auto* to = static_cast<std::uint32_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(visible.y) * pitch +
               visible.x;
    return BlendAsSdl(&texel, 0, texture.KeptOrder(), to, pitch, *order, visible.w, visible.h, {}, true);
}

bool RenderDevice::BlendFill(const SDL_Rect& target, const SDL_Rect& clip, Tint color) {
    SDL_Surface* screen = SoftwarePicture();
    if (!screen) return false;
    const std::optional<PixelOrder> order = OrderOf(screen->format->format);
    // Declined before the clipping test, so with this order even an invisible fill returns false.
    if (!order || *order == PixelOrder::Abgr) return false;
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    SDL_Rect bounds, visible;
    if (!SDL_IntersectRect(&clip, &whole, &bounds) || !SDL_IntersectRect(&target, &bounds, &visible))
        return true;
    SDL_RenderFlush(renderer_);
    const int pitch = screen->pitch / 4;
    auto* to = static_cast<std::uint32_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(visible.y) * pitch +
               visible.x;
    return BlendFillAsSdl(to, pitch, *order, visible.w, visible.h, color);
}

namespace {

// Copies `area` of one 32-bit surface of the same size to the other, row by row.
void CopyPart(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& area) {
    // Only the source's bounds are checked, which is why both surfaces must have the same size.
    // Each keeps its own pitch, as rows may be padded differently.
    SDL_Rect part;
    const SDL_Rect whole{0, 0, from.w, from.h};
    if (!SDL_IntersectRect(&area, &whole, &part)) return;
    for (int row = part.y; row < part.y + part.h; ++row)
        std::memcpy(static_cast<Uint8*>(to.pixels) + static_cast<std::ptrdiff_t>(row) * to.pitch + part.x * 4,
                    static_cast<const Uint8*>(from.pixels) + static_cast<std::ptrdiff_t>(row) * from.pitch +
                        part.x * 4,
                    static_cast<std::size_t>(part.w) * 4);
}

// The formats must agree too, because CopyPart moves raw bytes and would otherwise swap channels.
// Only the first surface may be null, as store_ is before its first use.
bool Alike(const SDL_Surface* a, const SDL_Surface& b) {
    return a && a->w == b.w && a->h == b.h && a->format->format == b.format->format;
}

}  // namespace

// Keeps a copy of part of the software screen for RestorePart. When the screen's size or format
// has changed, the store is made anew and all parts stored earlier are lost.
bool RenderDevice::StorePart(const SDL_Rect& area) {
    SDL_Surface* screen = SoftwarePicture();
    if (!screen) return false;
    if (!Alike(store_, *screen)) {
        if (store_) SDL_FreeSurface(store_);
        store_ = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, 32, screen->format->format);
        if (!store_) {
            Log::Warning("RenderDevice: no room to keep a {}×{} picture aside: {}", screen->w, screen->h,
                         SDL_GetError());
            return false;
        }
    }
    SDL_RenderFlush(renderer_);
    CopyPart(*screen, *store_, area);
    return true;
}

// Puts back a part that StorePart saved. False means the store no longer fits the screen and the
// area has to be drawn again; whether this area was ever stored is not checked, so the caller must
// know.
bool RenderDevice::RestorePart(const SDL_Rect& area) {
    SDL_Surface* screen = SoftwarePicture();
    if (!screen || !Alike(store_, *screen)) return false;
    // Queued drawing would otherwise run later and land on top of the restored pixels.
    SDL_RenderFlush(renderer_);
    CopyPart(*store_, *screen, area);
    return true;
}

// Only queues the request. `done` runs inside the next Present and receives an empty image when
// the capture fails.
void RenderDevice::CaptureAtPresent(std::optional<Rect> region, std::function<void(RgbImage)> done) {
    captureRequests_.push_back({region, std::move(done)});
}

void RenderDevice::Present() {
    // Served before presenting: the back buffer's content is undefined afterwards. A request made by a
    // `done` waits for the next frame.
    for (CaptureRequest& request : std::exchange(captureRequests_, {})) request.done(Capture(request.region));
    SDL_RenderPresent(renderer_);
}

// Reads the frame back as tightly packed RGB rows, the layout EncodePng expects. A region reaching
// past the frame is cut, so the image can be smaller than asked: in a frame 800 wide, x 790.4 and
// width 20 give columns 790 to 799, 10 in all.
RgbImage RenderDevice::Capture(std::optional<Rect> region) const {
    SDL_Rect area{0, 0, pixelWidth_, pixelHeight_};
    if (region) {
        const SDL_Rect wanted{
            static_cast<int>(std::floor(region->x)), static_cast<int>(std::floor(region->y)),
            static_cast<int>(std::lround(region->width)), static_cast<int>(std::lround(region->height))};
        const SDL_Rect frame = area;
        if (!SDL_IntersectRect(&wanted, &frame, &area)) {
            Log::Warning("RenderDevice: capture region {}×{} at ({}, {}) lies outside the {}×{} frame",
                         wanted.w, wanted.h, wanted.x, wanted.y, pixelWidth_, pixelHeight_);
            return {};
        }
    }
    RgbImage image{area.w, area.h, std::vector<std::uint8_t>(static_cast<std::size_t>(area.w) * area.h * 3)};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB24, image.rgb.data(), area.w * 3) != 0) {
        Log::Error("RenderDevice: cannot read the frame back: {}", SDL_GetError());
        return {};
    }
    return image;
}

// The surface stays the caller's: it is read here but not freed.
std::unique_ptr<Texture> RenderDevice::CreateTexture(SDL_Surface* surface) const {
    if (!surface) {
        Log::Error("RenderDevice: no surface to make a texture from");
        return nullptr;
    }
    SDL_Texture* texture = TextureFrom(renderer_, *surface);
    if (!texture) {
        Log::Error("RenderDevice: cannot make a {}×{} texture: {}", surface->w, surface->h, SDL_GetError());
        return nullptr;
    }
    auto made = std::make_unique<Texture>(texture, surface->w, surface->h);
    // Small enough to keep a copy of, for the drawer's question whether a stretched part is all one colour.
    if (surface->w * surface->h <= kKeptPixels && surface->format->BytesPerPixel == 4 &&
        !SDL_MUSTLOCK(surface)) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
        // Copied by rows to drop the surface's padding, because BlendCopy steps through the kept
        // pixels by the texture's width.
        for (int row = 0; row < surface->h; ++row)
            std::memcpy(pixels.data() + static_cast<std::size_t>(row) * surface->w,
                        static_cast<const Uint8*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(row) * surface->pitch,
                        static_cast<std::size_t>(surface->w) * 4);
        made->KeepPixels(std::move(pixels), OrderOf(surface->format->format));
    }
    return made;
}

// Reports failure through `error` instead of the log and leaves it untouched on success. Unlike
// the other overload, it gives the texture no copy of its pixels.
std::unique_ptr<Texture> RenderDevice::CreateTexture(std::span<const std::uint8_t> encoded,
                                                     std::string& error) const {
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = fmt::format("{} bytes cannot hold a picture", encoded.size());
        return nullptr;
    }
    const ImageApi* images = Images();
    if (!images) {
        error = "no picture reader could be loaded";
        return nullptr;
    }
    // The stream reads the caller's bytes in place; it is closed on every path before this method
    // returns.
    SDL_RWops* stream = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL_image's checks put the stream back where it was, so the second check and the load both
    // start at the first byte.
    if (!images->isPng(stream) && !images->isJpg(stream)) {
        SDL_RWclose(stream);
        error = "the bytes are neither PNG nor JPEG";
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, even when loading fails.
    SDL_Surface* surface = images->load(stream, 1);
    if (!surface) {
        error = fmt::format("the picture cannot be read: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* texture = TextureFrom(renderer_, *surface);
    // Read before the surface is freed, for the texture and for the error text.
    const int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        error = fmt::format("cannot make a {}×{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    return std::make_unique<Texture>(texture, width, height);
}

}  // namespace engine
