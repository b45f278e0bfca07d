#include "engine/ui/UIDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/input/Camera.h"
#include "engine/io/Log.h"
#include "engine/render/Coverage.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Panel.h"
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
    if (const Panel* own = node.GetComponent<Panel>()) {
        panel = own;
        panelOrder = here;
    }
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* widget = dynamic_cast<Widget*>(&node.ComponentAt(i));
            widget && widget->IsActiveAndEnabled())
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

// Hands the quads to SDL in draw order. Upright quads drawn at their texture's own size (the common case:
// sprites and text are rasterised for the pixels they cover) go as textured rectangles, which the
// renderers copy row by row and clip before touching a pixel; flat ones as filled rectangles. Rotated and
// stretched quads go as triangles, batched while they share a texture and a clip rectangle. The buffers keep
// their capacity from frame to frame.
class Batch {
public:
    void Begin(SDL_Renderer* renderer) {
        renderer_ = renderer;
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

    // Corners in the order top left, top right, bottom right, bottom left, on whole pixels.
    void AddRect(const Texture* texture, const SDL_FPoint (&corners)[4], const UvRect& uv, SDL_Color color) {
        const SDL_Rect target{static_cast<int>(std::min(corners[0].x, corners[1].x)),
                              static_cast<int>(std::min(corners[0].y, corners[3].y)),
                              static_cast<int>(std::abs(corners[1].x - corners[0].x)),
                              static_cast<int>(std::abs(corners[3].y - corners[0].y))};
        if (target.w == 0 || target.h == 0 || color.a == 0) return;
        Flush();
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer_, &target);
            return;
        }
        SDL_Texture* sdlTexture = texture->Get();
        const auto texels = [](float from, float to, int size) {
            const int a = static_cast<int>(std::lround(std::min(from, to) * static_cast<float>(size)));
            const int b = static_cast<int>(std::lround(std::max(from, to) * static_cast<float>(size)));
            return std::pair{a, b - a};
        };
        const auto [sourceX, sourceW] = texels(uv.u0, uv.u1, texture->Width());
        const auto [sourceY, sourceH] = texels(uv.v0, uv.v1, texture->Height());
        if (sourceW != target.w || sourceH != target.h) {
            // Stretched: the triangles filter it as before.
            AddQuad(sdlTexture, corners, uv, color);
            return;
        }
        const SDL_Rect source{sourceX, sourceY, sourceW, sourceH};
        // Mirrored when the corners or the texture coordinates run backwards, not when both do.
        const bool flipX = (corners[1].x < corners[0].x) != (uv.u1 < uv.u0);
        const bool flipY = (corners[3].y < corners[0].y) != (uv.v1 < uv.v0);
        SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(sdlTexture, color.a);
        if (!flipX && !flipY && texture->GetCoverage()) {
            CopyByTiles(*texture, *texture->GetCoverage(), source, target, color.a == 255);
            return;
        }
        const int status =
            flipX || flipY
                ? SDL_RenderCopyEx(renderer_, sdlTexture, &source, &target, 0, nullptr,
                                   static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                                 (flipY ? SDL_FLIP_VERTICAL : 0)))
                : SDL_RenderCopy(renderer_, sdlTexture, &source, &target);
        if (status != 0)
            Log::Error("UIDrawer: cannot copy a {}×{} texture: {}", sourceW, sourceH, SDL_GetError());
    }

    // A 1:1 copy of `source` to `target`, cut to the clip rectangle (or the screen): runs of opaque tiles
    // copied without blending when nothing makes them see-through, mixed ones blended, empty ones skipped.
    void CopyByTiles(const Texture& texture, const Coverage& coverage, const SDL_Rect& source,
                     const SDL_Rect& target, bool opaqueStaysOpaque) {
        SDL_Rect bounds{0, 0, 0, 0};
        if (clip_) {
            bounds = *clip_;
        } else {
            SDL_GetRendererOutputSize(renderer_, &bounds.w, &bounds.h);
        }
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

    void End() {
        Flush();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

private:
    void Flush() {
        if (indices_.empty()) return;
        if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0)
            Log::Error("UIDrawer: cannot draw {} triangles: {}", indices_.size() / 3, SDL_GetError());
        vertices_.clear();
        indices_.clear();
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::optional<SDL_Rect> clip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// One quad as the screen sees it: corners in device pixels, in the order top left, top right, bottom
// right, bottom left (on whole pixels when upright).
struct Command {
    const Texture* texture;  // nullptr: a flat fill of `color`
    SDL_FPoint corners[4];
    UvRect uv;
    SDL_Color color;
    bool upright;
    std::optional<SDL_Rect> clip;
};

// Adds the widget's quads, each corner moved by the node's world transform and projected along z.
void AddWidget(Widget& widget, const DrawList& list, float inheritedAlpha, const View& view,
               const std::optional<SDL_Rect>& clip, std::vector<Command>& out) {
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
        out.push_back({quad.texture,
                       {corner(r.x, r.y + r.height), corner(r.x + r.width, r.y + r.height),
                        corner(r.x + r.width, r.y), corner(r.x, r.y)},
                       quad.uv,
                       ToSdl(color),
                       upright,
                       clip});
    }
}

// FNV-1a over what a command puts on the screen; textures by their serial number, which no later texture
// reuses as it may reuse an address.
class Signature {
public:
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ULL;
    }
    void Add(const Command& command) {
        Add(command.texture ? command.texture->Serial() : 0);
        for (const SDL_FPoint& point : command.corners) {
            Add(point.x);
            Add(point.y);
        }
        for (const float value : {command.uv.u0, command.uv.v0, command.uv.u1, command.uv.v1}) Add(value);
        for (const Uint8 channel : {command.color.r, command.color.g, command.color.b, command.color.a})
            Add(channel);
        Add(command.upright);
        const SDL_Rect clip = command.clip.value_or(SDL_Rect{-1, -1, -1, -1});
        for (const int value : {clip.x, clip.y, clip.w, clip.h}) Add(value);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The draw pass's buffers, reused so that a steady frame allocates nothing. Main thread only.
struct Buffers {
    std::vector<DrawEntry> entries;
    DrawList list;
    std::vector<Command> commands;
    Batch batch;
};

Buffers& Shared() {
    static Buffers buffers;
    return buffers;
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
    Signature signature;
    signature.Add(device.PixelWidth());
    signature.Add(device.PixelHeight());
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
        AddWidget(widget, buffers.list, inheritedAlpha, view, clip, buffers.commands);
    }
    for (const Command& command : buffers.commands) signature.Add(command);
    return signature.Value();
}

void UIDrawer::Submit(RenderDevice& device) {
    Buffers& buffers = Shared();
    buffers.batch.Begin(device.Renderer());
    for (const Command& command : buffers.commands) {
        SDL_Texture* texture = command.texture ? command.texture->Get() : nullptr;
        if (command.texture && !texture) continue;
        buffers.batch.SetClip(command.clip);
        if (command.upright)
            buffers.batch.AddRect(command.texture, command.corners, command.uv, command.color);
        else
            buffers.batch.AddQuad(texture, command.corners, command.uv, command.color);
    }
    buffers.batch.End();
    buffers.commands.clear();  // their textures may not outlive the frame
}

void UIDrawer::Draw(const Scene& scene, RenderDevice& device) {
    Prepare(scene, device);
    Submit(device);
}

}  // namespace engine
