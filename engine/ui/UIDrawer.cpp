#include "engine/ui/UIDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "engine/input/Camera.h"
#include "engine/io/Log.h"
#include "engine/render/Coverage.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/DamageRegion.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

struct DrawEntry {
    Widget* widget;
    const Panel* panel;  // nullptr: the root's group, for widgets below no panel
    int panelDepth;
    int panelOrder;  // depth-first position of the panel's node; -1 for the root's group
    int depth;
    int order;  // depth-first position of the widget
};

void Gather(const Node& node, const Panel* panel, int panelOrder, int& nodeOrder,
            std::vector<DrawEntry>& out) {
    if (!node.ActiveInHierarchy()) return;
    const int here = nodeOrder++;
    if (const Panel* own = FirstPanel(node)) {
        panel = own;
        panelOrder = here;
    }
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        if (Widget* widget = AsWidget(node.ComponentAt(i)); widget && widget->IsActiveAndEnabled())
            out.push_back({widget, panel, panel ? panel->depth : 0, panelOrder, widget->depth,
                           static_cast<int>(out.size())});
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Gather(*node.GetChild(i), panel, panelOrder, nodeOrder, out);
}

void GatherInDrawOrder(const Scene& scene, std::vector<DrawEntry>& entries) {
    entries.clear();
    int nodeOrder = 0;
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i)
        Gather(*scene.TopLevelAt(i), nullptr, -1, nodeOrder, entries);
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        return std::tie(a.panelDepth, a.panelOrder, a.depth, a.order) <
               std::tie(b.panelDepth, b.panelOrder, b.depth, b.order);
    });
}

// World units to device pixels, as the main camera maps them.
struct View {
    ScreenPoint origin;  // where the world origin lands
    float pixelsPerUnit;

    SDL_FPoint Map(Vec3 world) const {
        return {origin.x + world.x * pixelsPerUnit, origin.y - world.y * pixelsPerUnit};
    }
};

// A panel's clip rectangle on the screen: nullopt when it covers the whole screen; an empty one
// clips everything away.
std::optional<SDL_Rect> PixelClip(const Rect& world, const View& view, int screenWidth, int screenHeight) {
    const auto toPixel = [](float value, int limit) {
        return static_cast<int>(std::lround(std::clamp(value, 0.f, static_cast<float>(limit))));
    };
    const SDL_FPoint topLeft = view.Map({world.x, world.y + world.height, 0});
    const SDL_FPoint bottomRight = view.Map({world.x + world.width, world.y, 0});
    const int left = toPixel(topLeft.x, screenWidth), right = toPixel(bottomRight.x, screenWidth);
    const int top = toPixel(topLeft.y, screenHeight), bottom = toPixel(bottomRight.y, screenHeight);
    if (left == 0 && top == 0 && right == screenWidth && bottom == screenHeight) return std::nullopt;
    return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

SDL_Color ToSdl(Color color) {
    const auto byte = [](float channel) {
        return static_cast<Uint8>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &both)) return {0, 0, 0, 0};
    return both;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// How a quad reaches the screen.
enum class Path : std::uint8_t {
    Fill,       // upright and flat: a filled rectangle
    Copy,       // upright at its texture's own size: a 1:1 copy, which renderers clip before touching a pixel
    Texel,      // an untinted stretch of one see-through texel: blended as the stretch is, where it can be
    Triangles,  // anything else
};

// What a quad puts on the screen, compared from frame to frame; the texture by its serial number, which no
// later texture reuses as it may reuse an address.
struct Footprint {
    std::uint64_t texture = 0;
    SDL_FPoint corners[4]{};  // device pixels: top left, top right, bottom right, bottom left
    UvRect uv;
    SDL_Color color{};
    SDL_Rect clip{-1, -1, -1, -1};  // x -1: none
    bool upright = false;

    bool operator==(const Footprint& other) const {
        const auto same = [](SDL_FPoint a, SDL_FPoint b) { return a.x == b.x && a.y == b.y; };
        return texture == other.texture && upright == other.upright && same(corners[0], other.corners[0]) &&
               same(corners[1], other.corners[1]) && same(corners[2], other.corners[2]) &&
               same(corners[3], other.corners[3]) && uv.u0 == other.uv.u0 && uv.v0 == other.uv.v0 &&
               uv.u1 == other.uv.u1 && uv.v1 == other.uv.v1 && color.r == other.color.r &&
               color.g == other.color.g && color.b == other.color.b && color.a == other.color.a &&
               clip.x == other.clip.x && clip.y == other.clip.y && clip.w == other.clip.w &&
               clip.h == other.clip.h;
    }
};

// A 64-bit hash fed a word at a time (a multiply and a fold each, where hashing byte by byte cost a multiply
// a byte, on every quad of every frame); the picture's signature rests on it, so it mixes every bit.
class Hash {
public:
    void Add(std::uint64_t value) {
        hash_ = (hash_ ^ value) * 0x9e3779b97f4a7c15ULL;
        hash_ ^= hash_ >> 32;
    }
    void Add(int value) { Add(std::uint64_t{static_cast<std::uint32_t>(value)}); }
    void Add(float value) {
        std::uint32_t bits;  // the browser build's library has no std::bit_cast
        std::memcpy(&bits, &value, sizeof bits);
        Add(std::uint64_t{bits});
    }
    void Add(const Footprint& footprint) {
        Add(footprint.texture);
        for (const SDL_FPoint& point : footprint.corners) {
            Add(point.x);
            Add(point.y);
        }
        for (const float value : {footprint.uv.u0, footprint.uv.v0, footprint.uv.u1, footprint.uv.v1})
            Add(value);
        const SDL_Color color = footprint.color;
        Add(std::uint64_t{color.r} | std::uint64_t{color.g} << 8 | std::uint64_t{color.b} << 16 |
            std::uint64_t{color.a} << 24 | std::uint64_t{footprint.upright} << 32);
        for (const int value : {footprint.clip.x, footprint.clip.y, footprint.clip.w, footprint.clip.h})
            Add(value);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// One quad as the screen sees it.
struct Command {
    Footprint footprint;
    std::uint64_t hash;
    const Texture* texture;  // nullptr: a flat fill of the colour
    SDL_Color color;         // what it is drawn with: the footprint's, or a fill's own
    std::uint32_t texel;     // for Path::Texel
    std::optional<SDL_Rect> clip;
    Path path;
    SDL_Rect source;  // texels, for the copies
    SDL_Rect target;  // device pixels, for the upright paths
    bool flipX, flipY;
    // The pixels it may touch (cut to its clip and the screen), and whether it paints every one of them
    // opaque, hiding what lies below.
    SDL_Rect bounds;
    bool opaque;
    // A stretched texture is sampled from where its visible part starts, so drawn cut to a damaged
    // rectangle it could come out a texel off: it is only ever drawn whole.
    bool drawnWhole;
    bool particle;  // from a particle effect, whose quads change every frame
};

// What a drawn quad left on the picture, kept for the next frame's comparison: no texture pointer, as the
// texture may be gone by then.
struct Drawn {
    Footprint footprint;
    std::uint64_t hash;
    SDL_Rect bounds;
    bool particle;
};

// Hands the quads to SDL in draw order. Rotated and stretched quads go as triangles, batched while they
// share a texture and a clip rectangle; the others as rectangles. The buffers keep their capacity from frame
// to frame.
class Batch {
public:
    void Begin(RenderDevice& device) {
        device_ = &device;
        renderer_ = device.Renderer();
        texture_ = nullptr;
        clip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

    void SetClip(const std::optional<SDL_Rect>& clip) {
        if (SameClip(clip, clip_)) return;
        Flush();
        clip_ = clip;
        SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
    }

    // Paints the rectangle with `color`, replacing what was there.
    void Replace(const SDL_Rect& rect, SDL_Color color) {
        Flush();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    void Add(const Command& command) {
        const SDL_Color color = command.color;
        if (command.path == Path::Texel) {
            Flush();
            if (device_->BlendTexel(*command.texture, command.texel, command.target, ClipOrScreen())) return;
        }
        if (command.path == Path::Triangles || command.path == Path::Texel) {
            AddQuad(command.texture ? command.texture->Get() : nullptr, command.footprint.corners,
                    command.footprint.uv, color);
            return;
        }
        if (command.target.w == 0 || command.target.h == 0 || color.a == 0) return;
        Flush();
        if (command.path == Path::Fill) {
            // Blending an opaque colour gives that colour: filled without blending, it is the same pixels
            // written several times faster by the software renderer.
            if (color.a == 255) {
                Replace(command.target, color);
                return;
            }
            // SDL's blended fill goes pixel by pixel through its general macros; the device blends it
            // itself, to the same pixels, where it can.
            if (device_->BlendFill(command.target, ClipOrScreen(), {color.r, color.g, color.b, color.a}))
                return;
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer_, &command.target);
            return;
        }
        const bool flipped = command.flipX || command.flipY;
        // SDL's software blitter goes through its many cases pixel by pixel; the device blends copies
        // itself, to the same pixels, wherever it can.
        if (command.path == Path::Copy && !flipped && !command.texture->GetCoverage() &&
            device_->BlendCopy(*command.texture, command.source, command.target, ClipOrScreen(),
                               {color.r, color.g, color.b, color.a}))
            return;
        SDL_Texture* sdlTexture = command.texture->Get();
        SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(sdlTexture, color.a);
        if (command.path == Path::Copy && !flipped && command.texture->GetCoverage()) {
            CopyByTiles(*command.texture, *command.texture->GetCoverage(), command.source, command.target,
                        color.a == 255);
            return;
        }
        const int status =
            flipped
                ? SDL_RenderCopyEx(renderer_, sdlTexture, &command.source, &command.target, 0, nullptr,
                                   static_cast<SDL_RendererFlip>((command.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                                 (command.flipY ? SDL_FLIP_VERTICAL : 0)))
                : SDL_RenderCopy(renderer_, sdlTexture, &command.source, &command.target);
        if (status != 0)
            Log::Error("UIDrawer: cannot copy a {}×{} texture: {}", command.source.w, command.source.h,
                       SDL_GetError());
    }

    void End() {
        Flush();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

private:
    // A 1:1 copy of `source` to `target`, cut to the clip rectangle (or the screen): runs of opaque tiles
    // copied without blending when nothing makes them see-through, mixed ones blended, empty ones skipped.
    SDL_Rect ClipOrScreen() const {
        SDL_Rect bounds{0, 0, 0, 0};
        if (clip_) {
            bounds = *clip_;
        } else {
            SDL_GetRendererOutputSize(renderer_, &bounds.w, &bounds.h);
        }
        return bounds;
    }

    void CopyByTiles(const Texture& texture, const Coverage& coverage, const SDL_Rect& source,
                     const SDL_Rect& target, bool opaqueStaysOpaque) {
        const SDL_Rect bounds = ClipOrScreen();
        SDL_Rect visible;
        if (!SDL_IntersectRect(&target, &bounds, &visible)) return;
        // The visible part in texels.
        const int left = source.x + visible.x - target.x, top = source.y + visible.y - target.y;
        const int right = left + visible.w, bottom = top + visible.h;
        constexpr int tile = Coverage::kTileSize;
        SDL_Texture* sdlTexture = texture.Get();
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        const auto copy = [&](Coverage::Kind kind, int x0, int x1, int y0, int y1) {
            if (kind == Coverage::Kind::Empty) return;
            const SDL_BlendMode wanted = kind == Coverage::Kind::Opaque && opaqueStaysOpaque
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND;
            if (wanted != blend) SDL_SetTextureBlendMode(sdlTexture, blend = wanted);
            const SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
            const SDL_Rect to{target.x + x0 - source.x, target.y + y0 - source.y, from.w, from.h};
            SDL_RenderCopy(renderer_, sdlTexture, &from, &to);
        };
        for (int row = top / tile; row * tile < bottom && row < coverage.Rows(); ++row) {
            const int y0 = std::max(top, row * tile), y1 = std::min(bottom, (row + 1) * tile);
            int runStart = left;
            Coverage::Kind runKind = coverage.At(left / tile, row);
            for (int column = left / tile + 1; column * tile < right && column < coverage.Columns();
                 ++column) {
                const Coverage::Kind kind = coverage.At(column, row);
                if (kind == runKind) continue;
                copy(runKind, runStart, column * tile, y0, y1);
                runStart = column * tile;
                runKind = kind;
            }
            copy(runKind, runStart, right, y0, y1);
        }
        if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    }

    // Corners in the order top left, top right, bottom right, bottom left.
    void AddQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const UvRect& uv, SDL_Color color) {
        if (texture != texture_) {
            Flush();
            texture_ = texture;
        }
        const int base = static_cast<int>(vertices_.size());
        const SDL_FPoint uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
        for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uvs[i]});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }

    void Flush() {
        if (indices_.empty()) return;
        if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0)
            Log::Error("UIDrawer: cannot draw {} triangles: {}", indices_.size() / 3, SDL_GetError());
        vertices_.clear();
        indices_.clear();
    }

    RenderDevice* device_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::optional<SDL_Rect> clip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Texels from 0–1 coordinates: the first one and how many.
std::pair<int, int> TexelsOf(float from, float to, int size) {
    const int a = static_cast<int>(std::lround(std::min(from, to) * static_cast<float>(size)));
    const int b = static_cast<int>(std::lround(std::max(from, to) * static_cast<float>(size)));
    return {a, b - a};
}

SDL_Color Unpacked(std::uint32_t pixel, PixelOrder order) {
    const auto byte = [&](int shift) { return static_cast<Uint8>(pixel >> shift); };
    switch (order) {
        case PixelOrder::Abgr: return {byte(0), byte(8), byte(16), byte(24)};
        case PixelOrder::Xrgb: return {byte(16), byte(8), byte(0), 255};
        case PixelOrder::Argb: break;
    }
    return {byte(16), byte(8), byte(0), byte(24)};
}

// A stretch of a texture's one colour is a fill of that colour tinted, which SDL computes far faster and,
// where the copy is tinted or opaque, with the very arithmetic of the copy. An untinted see-through one
// SDL blends by another rule: the device does that one itself.
void FillInstead(Command& command, std::uint32_t pixel) {
    if (!command.texture->KeptPixels()) return;
    const SDL_Color texel = Unpacked(pixel, command.texture->KeptOrder());
    const SDL_Color tint = command.color;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    if (!tinted && texel.a != 255) {
        command.path = Path::Texel;
        command.texel = pixel;
        return;
    }
    const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
    command.color = {times(texel.r, tint.r), times(texel.g, tint.g), times(texel.b, tint.b),
                     times(texel.a, tint.a)};
    command.path = Path::Fill;
    command.opaque = command.color.a == 255;
}

// Works out how the quad goes to the screen and what it touches there.
void Classify(Command& command, bool upright, const SDL_Rect& screen) {
    const SDL_FPoint* corners = command.footprint.corners;
    const SDL_Color color = command.footprint.color;
    command.target = {static_cast<int>(std::min(corners[0].x, corners[1].x)),
                      static_cast<int>(std::min(corners[0].y, corners[3].y)),
                      static_cast<int>(std::abs(corners[1].x - corners[0].x)),
                      static_cast<int>(std::abs(corners[3].y - corners[0].y))};
    command.source = {0, 0, 0, 0};
    command.flipX = command.flipY = false;
    command.opaque = false;
    command.path = Path::Triangles;
    if (upright && !command.texture) {
        command.path = Path::Fill;
        command.opaque = color.a == 255;
    } else if (upright) {
        const UvRect& uv = command.footprint.uv;
        const auto [x, width] = TexelsOf(uv.u0, uv.u1, command.texture->Width());
        const auto [y, height] = TexelsOf(uv.v0, uv.v1, command.texture->Height());
        command.source = {x, y, width, height};
        // Mirrored when the corners or the texture coordinates run backwards, not when both do.
        command.flipX = (corners[1].x < corners[0].x) != (uv.u1 < uv.u0);
        command.flipY = (corners[3].y < corners[0].y) != (uv.v1 < uv.v0);
        // Stretched ones stay triangles, which SDL draws as it always has (a scaled copy of its own making).
        if (width == command.target.w && height == command.target.h) {
            command.path = Path::Copy;
            const Coverage* coverage = command.texture->GetCoverage();
            command.opaque = color.a == 255 && coverage && coverage->AllOpaque();
        }
    }
    // SDL draws a textured quad whose edges run along the axes as a scaled copy, which cut to a rectangle
    // can come out a texel off; turned ones it rasterises pixel by pixel, the same however cut.
    const auto near = [](float a, float b) { return std::abs(a - b) < 0.5f; };
    const bool level = near(corners[0].y, corners[1].y) && near(corners[1].x, corners[2].x) &&
                       near(corners[2].y, corners[3].y) && near(corners[3].x, corners[0].x);
    const bool onItsSide = near(corners[0].x, corners[1].x) && near(corners[1].y, corners[2].y) &&
                           near(corners[2].x, corners[3].x) && near(corners[3].y, corners[0].y);
    // All of one colour, it comes out the same however it is sampled.
    const std::optional<std::uint32_t> uniformPixel =
        upright && command.texture ? command.texture->UniformPixel(command.source.x, command.source.y,
                                                                   command.source.w, command.source.h)
                                   : std::nullopt;
    const bool uniform = uniformPixel.has_value();
    command.color = color;
    if (uniform && command.path == Path::Triangles) FillInstead(command, *uniformPixel);
    command.drawnWhole =
        command.path == Path::Triangles && command.texture && (level || onItsSide) && !uniform;
    SDL_Rect reach = command.target;
    if (command.path == Path::Triangles && !upright) {
        // Every pixel an edge passes through, and one more for the rasteriser's rounding.
        float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
        for (const SDL_FPoint& point : command.footprint.corners) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
        const int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
        reach = {x0, y0, static_cast<int>(std::ceil(right)) + 1 - x0,
                 static_cast<int>(std::ceil(bottom)) + 1 - y0};
    }
    command.bounds = color.a == 0 ? SDL_Rect{0, 0, 0, 0} : Intersection(reach, command.clip.value_or(screen));
}

// Adds the widget's quads, each corner moved by the node's world transform and projected along z.
void AddWidget(Widget& widget, const DrawList& list, float inheritedAlpha, const View& view,
               const std::optional<SDL_Rect>& clip, const SDL_Rect& screen, std::vector<Command>& out) {
    const bool particle = typeid(widget) == typeid(ParticleEffect);
    const Node& node = widget.GetNode();
    const Vec3 position = node.WorldPosition();
    const Quat rotation = node.WorldRotation();
    const Vec3 scale = node.LossyScale();
    // Upright quads land on whole device pixels: the slices of a sliced sprite (and any quads that share
    // an edge) then meet exactly, where fractional edges would leave hairline gaps at scaled window sizes.
    const bool upright =
        std::abs(rotation.x) < 1e-5f && std::abs(rotation.y) < 1e-5f && std::abs(rotation.z) < 1e-5f;
    const auto corner = [&](float x, float y) {
        SDL_FPoint point = view.Map(position + rotation * Vec3::Scale(scale, {x, y, 0}));
        if (upright) point = {std::round(point.x), std::round(point.y)};
        return point;
    };
    for (const Quad& quad : list.Quads()) {
        if (quad.texture && !quad.texture->Get()) continue;
        const Rect& r = quad.rect;
        Color color = quad.color;
        color.a *= inheritedAlpha;
        Command& command = out.emplace_back();
        command.texture = quad.texture;
        command.clip = clip;
        command.particle = particle;
        Footprint& footprint = command.footprint;
        footprint.texture = quad.texture ? quad.texture->Serial() : 0;
        footprint.corners[0] = corner(r.x, r.y + r.height);
        footprint.corners[1] = corner(r.x + r.width, r.y + r.height);
        footprint.corners[2] = corner(r.x + r.width, r.y);
        footprint.corners[3] = corner(r.x, r.y);
        footprint.uv = quad.uv;
        footprint.color = ToSdl(color);
        if (clip) footprint.clip = *clip;
        footprint.upright = upright;
        Hash hash;
        hash.Add(footprint);
        command.hash = hash.Value();
        Classify(command, upright, screen);
    }
}

// Adds to `damage` where the picture of `before` and that of `after` may differ. Quads found in both lists
// in the same order (as a common subsequence) and alike put the same pixels on the screen; wherever only
// such quads lie, the two pictures agree. The others are damage, where they were and where they are.
class Differ {
public:
    void Compare(std::span<const Drawn> before, std::span<const Command> after, DamageRegion& damage) {
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && Alike(before[head], after[head])) ++head;
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               Alike(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
            ++tail;
        const std::size_t beforeEnd = before.size() - tail, afterEnd = after.size() - tail;
        // The middle of `after` by hash, so each quad of `before` finds its like in it fast.
        index_.clear();
        for (std::size_t i = head; i < afterEnd; ++i) index_.push_back({after[i].hash, i});
        std::sort(index_.begin(), index_.end());
        matched_.assign(after.size(), false);
        std::size_t next = head;  // matches must keep the order
        for (std::size_t i = head; i < beforeEnd; ++i) {
            bool found = false;
            for (auto it = std::lower_bound(index_.begin(), index_.end(), std::pair{before[i].hash, next});
                 it != index_.end() && it->first == before[i].hash; ++it)
                if (Alike(before[i], after[it->second])) {
                    matched_[it->second] = true;
                    next = it->second + 1;
                    found = true;
                    break;
                }
            if (!found) damage.Mark(before[i].bounds);
        }
        for (std::size_t i = head; i < afterEnd; ++i)
            if (!matched_[i]) damage.Mark(after[i].bounds);
    }

private:
    static bool Alike(const Drawn& drawn, const Command& command) {
        return drawn.hash == command.hash && drawn.footprint == command.footprint;
    }

    std::vector<std::pair<std::uint64_t, std::size_t>> index_;
    std::vector<bool> matched_;
};

// The draw pass's buffers, reused so that a steady frame allocates nothing. Main thread only.
struct Buffers {
    std::vector<DrawEntry> entries;
    DrawList list;
    std::vector<Command> commands;
    std::vector<Drawn> drawn;  // what the last Redraw left on its picture
    bool drawnKnown = false;
    SDL_Rect drawnScreen{0, 0, 0, 0};
    std::optional<std::pair<SDL_Rect, std::uint64_t>> drawnLayer;  // where and what
    DamageRegion damage;
    std::vector<SDL_Rect> touchUps;
    // While a layer changes over a still picture (particles, a veiled page): the picture below it, kept
    // aside by the device (see RedrawOverFloor), and what the two were drawn from.
    bool floorKept = false;
    std::vector<Drawn> floorDrawn, topDrawn;
    std::vector<Command> floor, top;
    DamageRegion topDamage;
    std::vector<SDL_Rect> topTouchUps;
    Differ differ;
    Batch batch;
    SDL_Rect screen{0, 0, 0, 0};
};

Buffers& Shared() {
    static Buffers buffers;
    return buffers;
}

// Draws the commands from `first` on that reach into `area`, cut to it.
void DrawFrom(Batch& batch, std::span<const Command> commands, const SDL_Rect& area, std::size_t first) {
    batch.SetClip(area);
    for (std::size_t i = first; i < commands.size(); ++i) {
        const Command& command = commands[i];
        if (!SDL_HasIntersection(&command.bounds, &area)) continue;
        batch.SetClip(Intersection(command.clip.value_or(area), area));
        batch.Add(command);
    }
}

// Draws the commands that reach into `area`, cut to it; first paints `area` with `background` unless a quad
// that hides all of it comes later.
void DrawArea(Batch& batch, std::span<const Command> commands, const SDL_Rect& area,
              std::optional<SDL_Color> background) {
    std::size_t first = 0;
    for (std::size_t i = commands.size(); i-- > 0;)
        if (commands[i].opaque && Contains(commands[i].bounds, area)) {
            first = i;
            background.reset();
            break;
        }
    if (background) {
        batch.SetClip(area);
        batch.Replace(area, *background);
    }
    DrawFrom(batch, commands, area, first);
}

// Where the last opaque quad that meets `area` hides at least half of it (a cover wiping over the pages, a
// page sliding over another), what it hides is drawn from it on, and only the bands beside it from the
// bottom up: every layer below it is drawn in those bands alone. The bands grow to hold whole each quad
// drawn whole that they would cut, and the area is drawn as one when the hidden part would cut one.
void DrawOccluded(Batch& batch, std::span<const Command> commands, const SDL_Rect& area,
                  std::optional<SDL_Color> background) {
    const auto pixels = [](const SDL_Rect& rect) { return std::int64_t{rect.w} * rect.h; };
    std::size_t top = commands.size();
    for (std::size_t i = commands.size(); i-- > 0;)
        if (commands[i].opaque && SDL_HasIntersection(&commands[i].bounds, &area)) {
            top = i;
            break;
        }
    const SDL_Rect hidden = top < commands.size() ? Intersection(commands[top].bounds, area) : SDL_Rect{};
    const auto cuts = [&](const SDL_Rect& part, const Command& command) {
        const SDL_Rect reach = Intersection(command.bounds, area);
        return command.drawnWhole && SDL_HasIntersection(&part, &reach) && !Contains(part, reach);
    };
    if (2 * pixels(hidden) < pixels(area) || Contains(hidden, area) ||
        std::any_of(commands.begin() + static_cast<std::ptrdiff_t>(top) + 1, commands.end(),
                    [&](const Command& command) { return cuts(hidden, command); })) {
        DrawArea(batch, commands, area, background);
        return;
    }
    const int areaRight = area.x + area.w, areaBottom = area.y + area.h;
    const int hiddenRight = hidden.x + hidden.w, hiddenBottom = hidden.y + hidden.h;
    SDL_Rect bands[4] = {{area.x, area.y, area.w, hidden.y - area.y},
                         {area.x, hiddenBottom, area.w, areaBottom - hiddenBottom},
                         {area.x, hidden.y, hidden.x - area.x, hidden.h},
                         {hiddenRight, hidden.y, areaRight - hiddenRight, hidden.h}};
    std::int64_t banded = 0;
    for (SDL_Rect& band : bands) {
        if (band.w <= 0 || band.h <= 0) continue;
        for (bool grew = true; grew;) {
            grew = false;
            for (const Command& command : commands)
                if (cuts(band, command)) {
                    const SDL_Rect reach = Intersection(command.bounds, area);
                    SDL_UnionRect(&band, &reach, &band);
                    grew = true;
                }
        }
        banded += pixels(band);
    }
    // Bands grown over most of the area would draw it all again, some of it more than once.
    if (2 * banded > pixels(area)) {
        DrawArea(batch, commands, area, background);
        return;
    }
    DrawFrom(batch, commands, hidden, top);
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) DrawArea(batch, commands, band, background);
}

// Puts right every quad drawn whole that a damaged rectangle cuts (each rectangle is redrawn on its own,
// and one that cut such a quad would draw it a texel off). One that overlaps no other such quad (a band of
// a sliced panel) gets a touch-up: its own rectangle, drawn after the damage, which cuts nothing drawn
// whole. The others, and the layer, which is drawn whole after it all, are taken into one rectangle with
// everything that meets them; and so are the touch-ups when one would redraw below the layer.
void DamageWholeQuads(std::span<const Command> commands, const SDL_Rect& layer, DamageRegion& damage,
                      std::vector<SDL_Rect>& touchUps) {
    const auto alone = [&](const Command& quad) {
        for (const Command& other : commands)
            if (&other != &quad && other.drawnWhole && SDL_HasIntersection(&other.bounds, &quad.bounds))
                return false;
        return true;
    };
    const auto settle = [&](bool touchingUp) {
        for (bool grew = true; grew;) {
            grew = false;
            for (const Command& command : commands)
                if (command.drawnWhole && damage.Cuts(command.bounds) && !(touchingUp && alone(command))) {
                    damage.Absorb(command.bounds);
                    grew = true;
                }
            if (damage.Cuts(layer)) {
                damage.Absorb(layer);
                grew = true;
            }
        }
    };
    touchUps.clear();
    settle(true);
    for (const Command& command : commands)
        if (command.drawnWhole && damage.Cuts(command.bounds)) touchUps.push_back(command.bounds);
    if (std::none_of(touchUps.begin(), touchUps.end(),
                     [&](const SDL_Rect& touchUp) { return SDL_HasIntersection(&touchUp, &layer); }))
        return;
    for (const SDL_Rect& touchUp : touchUps) damage.Absorb(touchUp);
    touchUps.clear();
    settle(false);
}

void Remember(Buffers& buffers) {
    buffers.drawn.clear();
    for (const Command& command : buffers.commands)
        buffers.drawn.push_back({command.footprint, command.hash, command.bounds, command.particle});
    buffers.commands.clear();  // their textures may not outlive the frame
}

// Particles can be drawn over a kept copy of the picture below them when they lie over everything they
// meet: no other quad after the first of them reaches where they are.
bool ParticlesOnTop(const std::vector<Command>& commands) {
    const auto first =
        std::find_if(commands.begin(), commands.end(), [](const Command& c) { return c.particle; });
    if (first == commands.end()) return false;
    SDL_Rect reach{0, 0, 0, 0};
    for (auto it = first; it != commands.end(); ++it)
        if (it->particle && it->bounds.w > 0 && it->bounds.h > 0) SDL_UnionRect(&reach, &it->bounds, &reach);
    return std::none_of(first, commands.end(), [&](const Command& c) {
        return !c.particle && SDL_HasIntersection(&c.bounds, &reach);
    });
}

// A page's veil: a see-through fill over the whole screen, which the page and what it shows lie on. The
// last one's index, when there is one.
std::optional<std::size_t> Veil(const std::vector<Command>& commands, const SDL_Rect& screen) {
    for (std::size_t i = commands.size(); i-- > 0;) {
        const Command& command = commands[i];
        if (command.path == Path::Fill && !command.opaque && Contains(command.bounds, screen)) return i;
    }
    return std::nullopt;
}

// Redraws a frame in two layers, the top one (`onTop(index, command)`) lying over everything of the floor
// it meets (particles over a still page, or a veiled page animating over the page below), over a copy of
// the floor's picture that the device keeps aside: only where the floor changed is it drawn again (and the
// copy updated); where only the top changed, or the floor did, the copy is put back and the top drawn over
// it. The same pixels as drawing it all, without drawing again every frame what lies under the top. A top
// that `changesEveryFrame` (particles) is drawn again wherever it was and is, without looking for its
// quads that stayed. False, drawing nothing, when the device keeps no copy.
template <class OnTop>
bool RedrawOverFloor(Buffers& buffers, RenderDevice& device, SDL_Color background, OnTop onTop,
                     bool changesEveryFrame, UIDrawer::Redrawn& redrawn) {
    if (!buffers.floorKept) {
        // The copy starts as the picture on the screen, all of it taken for floor.
        if (!device.StorePart(buffers.screen)) return false;
        buffers.floorDrawn = buffers.drawn;
        buffers.topDrawn.clear();
        buffers.floorKept = true;
    }
    buffers.floor.clear();
    buffers.top.clear();
    for (std::size_t i = 0; i < buffers.commands.size(); ++i)
        (onTop(i, buffers.commands[i]) ? buffers.top : buffers.floor).push_back(buffers.commands[i]);

    DamageRegion& damage = buffers.damage;
    damage.Begin(buffers.screen.w, buffers.screen.h);
    buffers.differ.Compare(buffers.floorDrawn, buffers.floor, damage);
    damage.Seal();
    DamageWholeQuads(buffers.floor, {0, 0, 0, 0}, damage, buffers.touchUps);

    DamageRegion& over = buffers.topDamage;
    over.Begin(buffers.screen.w, buffers.screen.h);
    if (changesEveryFrame) {
        for (const Drawn& drawn : buffers.topDrawn) over.Mark(drawn.bounds);
        for (const Command& command : buffers.top) over.Mark(command.bounds);
    } else {
        buffers.differ.Compare(buffers.topDrawn, buffers.top, over);
    }
    for (const SDL_Rect& area : damage.Rects()) over.Mark(area);
    for (const SDL_Rect& area : buffers.touchUps) over.Mark(area);
    over.Seal();
    DamageWholeQuads(buffers.top, {0, 0, 0, 0}, over, buffers.topTouchUps);

    buffers.batch.Begin(device);
    using Areas = std::span<const SDL_Rect>;
    for (const Areas areas : {damage.Rects(), Areas(buffers.touchUps)})
        for (const SDL_Rect& area : areas) DrawArea(buffers.batch, buffers.floor, area, background);
    buffers.batch.End();
    for (const Areas areas : {damage.Rects(), Areas(buffers.touchUps)})
        for (const SDL_Rect& area : areas) device.StorePart(area);
    redrawn.rects = 0;
    redrawn.pixels = 0;
    // As Redraw draws them: the damage may be mostly hidden (a cover growing over the page), a touch-up
    // is one quad's own rectangle.
    const auto drawTop = [&](const SDL_Rect& area, bool touchUp) {
        device.RestorePart(area);
        buffers.batch.Begin(device);
        if (touchUp)
            DrawArea(buffers.batch, buffers.top, area, std::nullopt);
        else
            DrawOccluded(buffers.batch, buffers.top, area, std::nullopt);
        buffers.batch.End();
        redrawn.pixels += static_cast<std::int64_t>(area.w) * area.h;
        ++redrawn.rects;
    };
    for (const SDL_Rect& area : over.Rects()) drawTop(area, false);
    for (const SDL_Rect& area : buffers.topTouchUps) drawTop(area, true);
    const auto keep = [](const std::vector<Command>& commands, std::vector<Drawn>& drawn) {
        drawn.clear();
        for (const Command& command : commands)
            drawn.push_back({command.footprint, command.hash, command.bounds, command.particle});
    };
    keep(buffers.floor, buffers.floorDrawn);
    keep(buffers.top, buffers.topDrawn);
    buffers.floor.clear();  // their textures may not outlive the frame
    buffers.top.clear();
    return true;
}

}  // namespace

std::vector<Widget*> UIDrawer::Collect(const Scene& scene) {
    std::vector<DrawEntry> entries;
    GatherInDrawOrder(scene, entries);
    std::vector<Widget*> widgets;
    widgets.reserve(entries.size());
    for (const DrawEntry& entry : entries) widgets.push_back(entry.widget);
    return widgets;
}

std::uint64_t UIDrawer::Prepare(const Scene& scene, RenderDevice& device) {
    Buffers& buffers = Shared();
    buffers.commands.clear();
    Hash signature;
    signature.Add(device.PixelWidth());
    signature.Add(device.PixelHeight());
    buffers.screen = {0, 0, device.PixelWidth(), device.PixelHeight()};
    // Said once each time the camera goes missing, not every frame.
    static bool cameraMissing = false;
    const Camera* camera = Camera::Main();
    if (!camera) {
        if (!std::exchange(cameraMissing, true))
            Log::Warning("UIDrawer: no live camera, so the UI is not drawn");
        return signature.Value();
    }
    cameraMissing = false;
    const View view{camera->WorldToScreen({0, 0, 0}), camera->PixelsPerUnit()};
    GatherInDrawOrder(scene, buffers.entries);

    const Panel* clipPanel = nullptr;  // the panel whose clip `clip` holds
    std::optional<SDL_Rect> clip;
    bool clipKnown = false;
    for (const DrawEntry& entry : buffers.entries) {
        if (!clipKnown || entry.panel != clipPanel) {
            clip = entry.panel ? PixelClip(entry.panel->FinalClipRect(), view, device.PixelWidth(),
                                           device.PixelHeight())
                               : std::nullopt;
            clipPanel = entry.panel;
            clipKnown = true;
        }
        if (clip && (clip->w == 0 || clip->h == 0)) continue;
        Widget& widget = *entry.widget;
        if (!widget.IsActiveAndEnabled()) continue;  // switched off by an earlier widget's Fill
        const float inheritedAlpha = widget.InheritedAlpha();
        if (widget.Alpha() * inheritedAlpha <= 0) continue;
        buffers.list.Clear();
        widget.Fill(buffers.list, &device);
        AddWidget(widget, buffers.list, inheritedAlpha, view, clip, buffers.screen, buffers.commands);
    }
    for (const Command& command : buffers.commands) signature.Add(command.hash);
    return signature.Value();
}

void UIDrawer::Submit(RenderDevice& device) {
    Buffers& buffers = Shared();
    buffers.batch.Begin(device);
    DrawArea(buffers.batch, buffers.commands, buffers.screen, std::nullopt);
    buffers.batch.End();
    buffers.commands.clear();  // their textures may not outlive the frame
    buffers.drawnKnown = false;
    buffers.floorKept = false;
}

UIDrawer::Redrawn UIDrawer::Redraw(RenderDevice& device, Color background, bool kept,
                                   std::optional<Layer> layer) {
    Buffers& buffers = Shared();
    DamageRegion& damage = buffers.damage;
    damage.Begin(buffers.screen.w, buffers.screen.h);
    const SDL_Rect& screen = buffers.screen;
    const SDL_Rect& drawnScreen = buffers.drawnScreen;
    std::optional<std::pair<SDL_Rect, std::uint64_t>> layerNow;
    if (layer) {
        const Rect& area = layer->area;
        const SDL_Rect pixels{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                              static_cast<int>(std::ceil(area.width)),
                              static_cast<int>(std::ceil(area.height))};
        layerNow = {{Intersection(pixels, screen), layer->signature}};
    }
    const auto sameLayer = [](const auto& a, const auto& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->second == b->second && a->first.x == b->first.x && a->first.y == b->first.y &&
                      a->first.w == b->first.w && a->first.h == b->first.h);
    };
    const bool layerChanged = !sameLayer(layerNow, buffers.drawnLayer);
    const SDL_Rect layerBounds = layerNow ? layerNow->first : SDL_Rect{0, 0, 0, 0};
    const bool whole = !kept || !buffers.drawnKnown || screen.w != drawnScreen.w || screen.h != drawnScreen.h;
    buffers.touchUps.clear();
    Redrawn redrawnUnder{0, 0, false};
    if (!whole && !layerNow && !buffers.drawnLayer && device.PictureIsScreen()) {
        // A veiled page over the one below it; else particles over all they meet.
        const std::optional<std::size_t> veil = Veil(buffers.commands, screen);
        const auto veiled = [&](std::size_t index, const Command&) { return index >= *veil; };
        const auto flying = [](std::size_t, const Command& command) { return command.particle; };
        if (veil ? RedrawOverFloor(buffers, device, ToSdl(background), veiled, false, redrawnUnder)
                 : ParticlesOnTop(buffers.commands) &&
                       RedrawOverFloor(buffers, device, ToSdl(background), flying, true, redrawnUnder)) {
            Remember(buffers);
            return redrawnUnder;
        }
    }
    buffers.floorKept = false;
    if (whole) {
        damage.Add(screen);
    } else {
        buffers.differ.Compare(buffers.drawn, buffers.commands, damage);
        if (layerChanged) {
            // What the old one covered shows the UI again; the new one goes over fresh UI.
            if (buffers.drawnLayer) damage.Mark(buffers.drawnLayer->first);
            damage.Mark(layerBounds);
        }
        damage.Seal();
        DamageWholeQuads(buffers.commands, layerBounds, damage, buffers.touchUps);
    }
    Redrawn redrawn{0, static_cast<int>(damage.Rects().size() + buffers.touchUps.size()),
                    layerNow && (whole || layerChanged || damage.Meets(layerBounds))};
    buffers.batch.Begin(device);
    for (const SDL_Rect& area : damage.Rects()) {
        redrawn.pixels += static_cast<std::int64_t>(area.w) * area.h;
        DrawOccluded(buffers.batch, buffers.commands, area, ToSdl(background));
    }
    for (const SDL_Rect& area : buffers.touchUps) {
        redrawn.pixels += static_cast<std::int64_t>(area.w) * area.h;
        DrawArea(buffers.batch, buffers.commands, area, ToSdl(background));
    }
    buffers.batch.End();
    Remember(buffers);
    buffers.drawnKnown = true;
    buffers.drawnScreen = screen;
    buffers.drawnLayer = layerNow;
    return redrawn;
}

void UIDrawer::Draw(const Scene& scene, RenderDevice& device) {
    Prepare(scene, device);
    Submit(device);
}

}  // namespace engine
