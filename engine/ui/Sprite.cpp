#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kSmallestScale = 1.f / 8;  // below it a sprite is a few pixels wide: one raster serves
const float kQuarterOctave = std::exp2(0.25f);

// Scale 1, the resting case, stays exact; any other snaps up to the next quarter octave.
float SnapScale(float scale) {
    // A mirrored node has a negative scale but needs the same raster.
    scale = std::abs(scale);
    if (std::abs(scale - 1) < 1e-4f) return 1;
    scale = std::max(scale, kSmallestScale);
    // Scale 1.1 gives 0.55 quarter octaves, rounds up to 1 and becomes about 1.19, so the raster
    // is not smaller than what is drawn. The small subtraction keeps a scale already on a step,
    // such as 2, from being pushed to the next one by float noise.
    return std::exp2(std::ceil(std::log2(scale) * 4 - 1e-4f) / 4);
}

int PixelSize(float units, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

}  // namespace

const SpriteInfo* Sprite::Info() const {
    return SpriteAtlas::Shared().Find(spriteName);
}

bool Sprite::MakePixelPerfect() {
    const SpriteInfo* info = Info();
    if (!info) return false;
    width = info->width;
    height = info->height;
    return true;
}

void Sprite::Fill(DrawList& list, RenderDevice* device) {
    if (!device || spriteName.empty() || width <= 0 || height <= 0) return;
    const Camera* camera = Camera::Main();
    const float pixelsPerUnit = camera ? camera->PixelsPerUnit() : 1;
    const Vec3 scale = GetNode().LossyScale();
    if (scale.x == 0 || scale.y == 0) return;  // scaled to nothing: no raster until it shows
    LoadInfo();
    const Rect bounds = LocalRect();
    if (const std::optional<Color> flat = FlatColour()) {
        // One colour at any size: a plain fill, drawn without a texture.
        list.Add({nullptr,
                  bounds,
                  {},
                  {color.r * flat->r, color.g * flat->g, color.b * flat->b, color.a * flat->a}});
        return;
    }
    const bool sliced = type == Type::Sliced && !info_.border.Empty();
    const std::optional<Columns> columns =
        camera && !sliced ? ColumnsOnScreen(*camera, *device, bounds, pixelsPerUnit * SnapScale(scale.x))
                          : std::nullopt;
    if (columns && columns->first >= columns->last) return;  // wholly off the screen
    Refresh(*device, pixelsPerUnit * SnapScale(scale.x), pixelsPerUnit * SnapScale(scale.y), columns);
    if (!columns) PrefetchAhead(pixelsPerUnit, SnapScale(scale.x), SnapScale(scale.y));
    if (!texture_) return;
    if (sliced) {
        AddSliced(list, bounds);
    } else if (columns) {
        // The columns' share of the rectangle, as the whole texture would put them (unmirrored: AddQuad
        // mirrors it along with the texture).
        const float unitsPerColumn = bounds.width / static_cast<float>(pixelWidth_);
        const Rect part{bounds.x + static_cast<float>(columns->first) * unitsPerColumn, bounds.y,
                        static_cast<float>(columns->last - columns->first) * unitsPerColumn, bounds.height};
        AddQuad(list, bounds, part, {});
    } else {
        AddQuad(list, bounds, bounds, {});
    }
}

// A simple sprite wider than the screen, upright and not mirrored by its scale, is rasterised for the
// columns the screen shows only, at full height: the wide backgrounds of the portrait pages move up and
// down, never sideways. One that has moved sideways is rasterised whole from then on, rather than anew on
// every frame of its slide.
std::optional<Sprite::Columns> Sprite::ColumnsOnScreen(const Camera& camera, const RenderDevice& device,
                                                       const Rect& bounds, float pixelsPerUnitX) {
    const int wholeWidth = PixelSize(width, pixelsPerUnitX);
    const Quat rotation = GetNode().WorldRotation();
    const bool upright =
        std::abs(rotation.x) < 1e-5f && std::abs(rotation.y) < 1e-5f && std::abs(rotation.z) < 1e-5f;
    if (movedSideways_ || wholeWidth <= device.PixelWidth() || !upright || GetNode().LossyScale().x <= 0)
        return std::nullopt;
    const Vec3 position = GetNode().WorldPosition();
    const float scaleX = GetNode().LossyScale().x;
    const float screenLeft = camera.WorldToScreen({position.x + scaleX * bounds.x, position.y, 0}).x;
    const float pixelsPerColumn =
        scaleX * camera.PixelsPerUnit() * bounds.width / static_cast<float>(wholeWidth);
    if (lastScreenWidth_ == device.PixelWidth() && lastScreenLeft_ && *lastScreenLeft_ != screenLeft) {
        movedSideways_ = true;
        return std::nullopt;
    }
    lastScreenWidth_ = device.PixelWidth();
    lastScreenLeft_ = screenLeft;
    // The texture's columns under the screen, whole ones, one more on each side for the rounding.
    int first = static_cast<int>(std::floor(-screenLeft / pixelsPerColumn)) - 1;
    int last = static_cast<int>(
                   std::ceil((static_cast<float>(device.PixelWidth()) - screenLeft) / pixelsPerColumn)) +
               1;
    if (flip == Flip::Horizontal || flip == Flip::Both) {
        const int mirroredFirst = wholeWidth - last;
        last = wholeWidth - first;
        first = mirroredFirst;
    }
    first = std::clamp(first, 0, wholeWidth);
    last = std::clamp(last, 0, wholeWidth);
    if (first == 0 && last == wholeWidth) return std::nullopt;
    return Columns{first, last};
}

std::vector<float> Sprite::GrowthSteps(float smallest) {
    std::vector<float> steps;
    for (float factor = SnapScale(std::min(smallest, 1.f));; factor = SnapScale(factor * kQuarterOctave)) {
        steps.push_back(factor);
        if (factor >= 1) return steps;
    }
}

std::int64_t Sprite::Prepare(RenderDevice& device, float factor) {
    if (spriteName.empty() || width <= 0 || height <= 0) return 0;
    LoadInfo();
    if (!known_ || FlatColour()) return 0;
    const Camera* camera = Camera::Main();
    const float pixelsPerUnit = camera ? camera->PixelsPerUnit() : 1;
    const Vec3 scale = GetNode().LossyScale();
    const float x = SnapScale(scale.x * factor), y = SnapScale(scale.y * factor);
    if (x <= 0 || y <= 0) return 0;
    const bool sliced = type == Type::Sliced && !info_.border.Empty();
    const int pixelWidth = PixelSize(sliced ? info_.width : width, pixelsPerUnit * x);
    const int pixelHeight = PixelSize(sliced ? info_.height : height, pixelsPerUnit * y);
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    const std::size_t before = atlas.RasteriseCount() + atlas.DiskCacheHits();
    atlas.Get(device, spriteName, pixelWidth, pixelHeight, greyed);
    return atlas.RasteriseCount() + atlas.DiskCacheHits() == before ? 0
                                                                    : std::int64_t{pixelWidth} * pixelHeight;
}

void Sprite::ExpectSideways() {
    movedSideways_ = true;
}

void Sprite::ExpectSideways(Node& subtree) {
    for (Sprite* sprite : subtree.GetComponents<Sprite>()) sprite->ExpectSideways();
    for (std::size_t i = 0; i < subtree.ChildCount(); ++i) ExpectSideways(*subtree.GetChild(i));
}

void Sprite::LoadInfo() {
    if (spriteName == drawnName_) return;
    drawnName_ = spriteName;
    const SpriteInfo* info = SpriteAtlas::Shared().Find(spriteName);
    known_ = info != nullptr;
    info_ = info ? *info : SpriteInfo{};
    texture_.reset();
    pixelWidth_ = pixelHeight_ = 0;
    flatChecked_ = false;
}

std::optional<Color> Sprite::FlatColour() {
    if (!known_) return std::nullopt;
    if (!flatChecked_ || flatGreyed_ != greyed) {
        flatColour_ = SpriteAtlas::Shared().FlatColour(spriteName, greyed);
        flatGreyed_ = greyed;
        flatChecked_ = true;
    }
    return flatColour_;
}

void Sprite::Refresh(RenderDevice& device, float pixelsPerUnitX, float pixelsPerUnitY,
                     std::optional<Columns> columns) {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    if (!known_) return;
    const bool sliced = type == Type::Sliced && !info_.border.Empty();
    const int pixelWidth = PixelSize(sliced ? info_.width : width, pixelsPerUnitX);
    const int pixelHeight = PixelSize(sliced ? info_.height : height, pixelsPerUnitY);
    if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_ && greyed == drawnGreyed_ &&
        columns == drawnColumns_ && device.TextureGeneration() == generation_)
        return;
    // Remembered even when rasterising fails, so a broken file is tried (and logged) once per change.
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    drawnGreyed_ = greyed;
    drawnColumns_ = columns;
    generation_ = device.TextureGeneration();
    const std::optional<PixelWindow> window =
        columns ? std::optional<PixelWindow>({columns->first, 0, columns->last - columns->first, pixelHeight})
                : std::nullopt;
    texture_ = atlas.Get(device, spriteName, pixelWidth, pixelHeight, greyed, window);
}

// A sprite whose scale is moving (popping in or out, pulsing) will want the rasters of the next steps: the
// worker makes the next one and, on the way up to its own size, that one, while this frame draws.
void Sprite::PrefetchAhead(float pixelsPerUnit, float scaleX, float scaleY) {
    const bool moving = lastScaleX_ > 0 && (scaleX != lastScaleX_ || scaleY != lastScaleY_);
    const bool growing = scaleX > lastScaleX_ || scaleY > lastScaleY_;
    lastScaleX_ = scaleX;
    lastScaleY_ = scaleY;
    // One that has grown to its own size has most often arrived (a pop-in): the step past it is not made.
    const bool arrived = growing && scaleX == 1 && scaleY == 1;
    if (!moving || arrived || !known_) return;
    const bool sliced = type == Type::Sliced && !info_.border.Empty();
    const float units[2] = {sliced ? info_.width : width, sliced ? info_.height : height};
    const auto prefetch = [&](float x, float y) {
        SpriteAtlas::Shared().Prefetch(spriteName, PixelSize(units[0], pixelsPerUnit * x),
                                       PixelSize(units[1], pixelsPerUnit * y), greyed);
    };
    const float step = growing ? kQuarterOctave : 1 / kQuarterOctave;
    prefetch(SnapScale(scaleX * step), SnapScale(scaleY * step));
    if (growing && (scaleX < 1 || scaleY < 1)) prefetch(1, 1);
}

void Sprite::AddQuad(DrawList& list, const Rect& bounds, Rect rect, UvRect uv) const {
    // Drops the empty bands that a missing border or a squeezed middle leaves in the nine-slice
    // grid.
    if (rect.width <= 0 || rect.height <= 0) return;
    if (flip == Flip::Horizontal || flip == Flip::Both) {
        // Mirrors the piece within the whole widget, so a sliced sprite's borders change sides: in
        // bounds from 0 to 100, a band at 0 of width 10 moves to 90. Swapping the texture edges
        // then mirrors the picture inside the piece.
        rect.x = 2 * bounds.x + bounds.width - rect.x - rect.width;
        std::swap(uv.u0, uv.u1);
    }
    if (flip == Flip::Vertical || flip == Flip::Both) {
        rect.y = 2 * bounds.y + bounds.height - rect.y - rect.height;
        std::swap(uv.v0, uv.v1);
    }
    list.Add({texture_.get(), rect, uv, color});
}

void Sprite::AddSliced(DrawList& list, const Rect& bounds) const {
    const SliceBorder& own = info_.border;
    // A widget narrower or lower than its borders shrinks them in proportion.
    const float fitX = std::min(1.f, bounds.width / std::max(own.left + own.right, 1e-6f));
    // Borders of 20 and 20 in a height of 30 give 0.75, so each becomes 15 and the middle band
    // vanishes. The tiny minimum avoids dividing by zero when there are no borders.
    const float fitY = std::min(1.f, bounds.height / std::max(own.top + own.bottom, 1e-6f));
    const float left = own.left * fitX, right = own.right * fitX;
    const float top = own.top * fitY, bottom = own.bottom * fitY;

    // Bands from left to right and from bottom to top; texture rows run from the top down.
    const float xs[4] = {bounds.x, bounds.x + left, bounds.x + bounds.width - right, bounds.x + bounds.width};
    const float ys[4] = {bounds.y, bounds.y + bottom, bounds.y + bounds.height - top,
                         bounds.y + bounds.height};
    // Uses the unshrunk borders, so a squeezed band still shows its whole border. A left border of
    // 8 in a width of 32 ends at 0.25.
    const float us[4] = {0, own.left / info_.width, 1 - own.right / info_.width, 1};
    const float vs[4] = {1, 1 - own.bottom / info_.height, own.top / info_.height, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect rect{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            AddQuad(list, bounds, rect, {us[column], vs[row + 1], us[column + 1], vs[row]});
        }
    }
}

}  // namespace engine
