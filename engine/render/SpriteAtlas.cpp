/*
 * Draws SVG sprites at an asked pixel size and keeps the resulting textures within a byte budget,
 * dropping the least recently used first. LoadSource reads a file once and splits it around its
 * root tag; Draw puts a new root tag with the wanted size and view box between the pieces, unless
 * the disk cache already holds the picture. Get looks for a finished texture, then for a
 * prefetched picture, and otherwise draws one on the spot. Prefetch runs the same drawing as a
 * worker job that holds a pointer into sources_, which is why Clear cancels the jobs before it
 * drops the sources. Textures are made in Get alone, never in a job.
 */
#include "engine/render/SpriteAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/ProbeHook.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteDiskCache.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> kSvgExtension = {".svg"};
// Pictures from this many pixels on carry their coverage, so the drawer can skip their empty parts.
constexpr int kCoverageArea = 256 * 256;

// Both sides are widened before multiplying, so a large part cannot overflow int. At four bytes a
// pixel, 1024×1024 counts as 4194304 bytes against the budget.
std::size_t PixelBytes(const PixelWindow& part) {
    return static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4;
}

// The order of the headless frame's pixels, which the accelerated renderers take as it is too.
constexpr Uint32 kFramePixels = SDL_PIXELFORMAT_ARGB8888;

// All three are views into the parsed text and must not outlive it; whoever keeps a value copies
// it.
struct Attribute {
    std::string_view name;
    std::string_view value;
    std::string_view raw;  // the whole `name="value"` text, with the whitespace before it
};

// The root <svg> start tag: where its attributes begin and end, and the attributes themselves.
struct RootTag {
    std::size_t attributesBegin = 0;
    std::size_t attributesEnd = 0;  // at the tag's closing '>' or "/>"
    std::vector<Attribute> attributes;
};

// The cast matters: std::isspace is undefined for negative values, which the bytes of UTF-8 text
// are where char is signed.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The attributes of the start tag whose name ends just before `begin`.
std::optional<RootTag> ParseAttributes(std::string_view text, std::size_t begin) {
    RootTag tag;
    tag.attributesBegin = begin;
    std::size_t i = tag.attributesBegin;
    while (true) {
        // Taken before the whitespace is skipped, so that `raw` brings its own separator and
        // several can be strung together without adding spaces.
        const std::size_t rawBegin = i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '>' || text.substr(i, 2) == "/>") {
            tag.attributesEnd = i;
            return tag;
        }
        const std::size_t nameBegin = i;
        while (i < text.size() && text[i] != '=' && !IsSpace(text[i]) && text[i] != '>') ++i;
        const std::string_view name = text.substr(nameBegin, i - nameBegin);
        while (i < text.size() && IsSpace(text[i])) ++i;
        // An attribute without a value ends the parse with nullopt, and so does an unquoted value
        // below: the tag is taken whole or not at all.
        if (name.empty() || i >= text.size() || text[i] != '=') return std::nullopt;
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
        const char quote = text[i++];
        // The value runs to the next quote of the same kind, so a '>' or the other quote inside it
        // does not end the tag.
        const std::size_t valueEnd = text.find(quote, i);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        tag.attributes.push_back(
            {name, text.substr(i, valueEnd - i), text.substr(rawBegin, valueEnd + 1 - rawBegin)});
        i = valueEnd + 1;
    }
}

std::optional<RootTag> ParseRootTag(std::string_view text) {
    std::size_t at = 0;
    while ((at = text.find("<svg", at)) != std::string_view::npos) {
        const std::size_t after = at + 4;
        // The character after "<svg" must end the name, otherwise a longer element name that
        // merely begins that way would be taken for the root.
        if (after < text.size() && (IsSpace(text[after]) || text[after] == '>' || text[after] == '/')) break;
        at = after;
    }
    if (at == std::string_view::npos) return std::nullopt;
    return ParseAttributes(text, at + 4);
}

// Numbers separated by whitespace or commas; nullopt when anything else is in the way.
std::optional<std::vector<float>> ParseNumbers(std::string_view text) {
    // Text without any number gives an empty list rather than nullopt, so callers check the count
    // as well.
    std::vector<float> numbers;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (IsSpace(text[i]) || text[i] == ',')) ++i;
        if (i >= text.size()) return numbers;
        float value = 0;
        // No separator is demanded between numbers: "4-2" reads as 4 and -2. In "10pt" the second
        // round meets "pt", and the whole text is refused.
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (error != std::errc()) return std::nullopt;
        numbers.push_back(value);
        i = static_cast<std::size_t>(end - text.data());
    }
}

// A root width or height: a positive number, in px when it names a unit at all.
std::optional<float> ParseLength(std::string_view text) {
    // "24px" and "24" both give 24, while "50%" fails in ParseNumbers at the percent sign.
    if (text.ends_with("px")) text.remove_suffix(2);
    const auto numbers = ParseNumbers(text);
    if (!numbers || numbers->size() != 1 || (*numbers)[0] <= 0) return std::nullopt;
    return (*numbers)[0];
}

std::optional<SliceBorder> ParseBorder(std::string_view text, float width, float height) {
    const auto numbers = ParseNumbers(text);
    if (!numbers || numbers->size() != 4) return std::nullopt;
    const SliceBorder border{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
    // Facing borders may meet but not overlap: on a sprite 32 wide, left 16 and right 16 pass,
    // left 20 and right 16 do not.
    if (border.left < 0 || border.top < 0 || border.right < 0 || border.bottom < 0 ||
        border.left + border.right > width || border.top + border.bottom > height)
        return std::nullopt;
    return border;
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Whether the drawing is one square-cornered, unstroked rectangle over the whole view box: then every
// pixel of it is the same at any size. `tail` runs from the root's start tag's end on.
bool IsFlatFill(std::string_view tail, std::string_view viewBox) {
    const auto box = ParseNumbers(viewBox);
    if (!box || box->size() != 4) return false;
    std::string_view body = TrimSpace(tail);
    // A root closed by "/>" has nothing inside and fails here. The 1 and the 6 cut off below are
    // the lengths of ">" and "</svg>".
    if (!body.starts_with('>') || !body.ends_with("</svg>")) return false;
    body = TrimSpace(body.substr(1, body.size() - 1 - 6));
    if (!body.starts_with("<rect") || !body.ends_with("/>")) return false;
    const auto rect = ParseAttributes(body, 5);
    // Only the rectangle's own "/>" may be left after its attributes; a second element behind it
    // would leave more text and make the drawing not flat.
    if (!rect || TrimSpace(body.substr(rect->attributesEnd)) != "/>") return false;
    float x = 0, y = 0, width = 0, height = 0;
    // Geometry must be plain numbers, with x and y 0 when absent. Any attribute outside the two
    // lists, such as rx, stroke or transform, could make pixels differ, so it rules the drawing
    // out.
    for (const Attribute& attribute : rect->attributes) {
        const auto number = ParseNumbers(attribute.value);
        const auto single = [&](float& out) {
            if (!number || number->size() != 1) return false;
            out = (*number)[0];
            return true;
        };
        if (attribute.name == "x" || attribute.name == "y" || attribute.name == "width" ||
            attribute.name == "height") {
            float& out = attribute.name == "x"       ? x
                         : attribute.name == "y"     ? y
                         : attribute.name == "width" ? width
                                                     : height;
            if (!single(out)) return false;
        } else if (attribute.name != "fill" && attribute.name != "fill-opacity" &&
                   attribute.name != "opacity") {
            return false;
        }
    }
    const float left = (*box)[0], top = (*box)[1];
    // The rectangle may reach beyond the view box but not fall short of it: for "0 0 32 32", x =
    // -1 with width 34 ends at 33 and passes, while a width of 31.5 from 0 would leave a partly
    // covered edge.
    return x <= left && y <= top && x + width >= left + (*box)[2] && y + height >= top + (*box)[3];
}

// Luminance in place of colour; alpha is kept. `surface` is RGBA32.
void Desaturate(SDL_Surface& surface) {
    SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        auto* pixel = static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x, pixel += 4) {
            // The weights add up to 256, so white stays 255, and the 128 rounds to nearest: pure
            // red gives (19635 + 128) >> 8 = 77.
            const auto grey = static_cast<Uint8>((77 * pixel[0] + 150 * pixel[1] + 29 * pixel[2] + 128) >> 8);
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    SDL_UnlockSurface(&surface);
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

std::size_t SpriteAtlas::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>{}(key.name);
    // A missing window hashes as four -1s, which sets a whole picture apart from a part that
    // starts at 0, 0.
    const PixelWindow window = key.window.value_or(PixelWindow{-1, -1, -1, -1});
    // Each part is mixed with the running hash, so order counts; a bare XOR would give 64×32 and
    // 32×64 the same value.
    for (const std::size_t part : {static_cast<std::size_t>(key.width), static_cast<std::size_t>(key.height),
                                   static_cast<std::size_t>(key.greyed), static_cast<std::size_t>(window.x),
                                   static_cast<std::size_t>(window.y), static_cast<std::size_t>(window.width),
                                   static_cast<std::size_t>(window.height)})
        hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

SpriteAtlas::SpriteAtlas(std::size_t budgetBytes, bool workerThread)
    : budgetBytes_(budgetBytes), worker_(workerThread) {}

SpriteAtlas::~SpriteAtlas() = default;

SpriteAtlas& SpriteAtlas::Shared() {
    static SpriteAtlas atlas;
    // This second static publishes the counters once, however often Shared is called. The
    // callbacks go through Shared() themselves, so they must not be run while this initialiser is
    // still at work.
    [[maybe_unused]] static const bool published = [] {
        PublishToProbe(ProbeCounter::SpriteRasterisations,
                       [] { return std::uint64_t{Shared().RasteriseCount()}; });
        PublishToProbe(ProbeCounter::PrefetchesWaited,
                       [] { return std::uint64_t{Shared().PrefetchesWaited()}; });
        return true;
    }();
    return atlas;
}

// The pointer leads into sources_ and holds until Clear.
const SpriteInfo* SpriteAtlas::Find(std::string_view name) {
    const Source* source = LoadSource(name);
    return source ? &source->info : nullptr;
}

const SpriteAtlas::Source* SpriteAtlas::LoadSource(std::string_view name) {
    // A name that failed before is kept as an empty slot: the file is not looked for again, nor
    // the warning repeated, until Clear.
    if (const auto known = sources_.find(name); known != sources_.end())
        return known->second ? &*known->second : nullptr;
    // The slot exists before the file is read, so every early return below leaves the failure
    // recorded. It is filled in the last step, once everything has been worked out.
    std::optional<Source>& slot = sources_[std::string(name)];

    const std::string asset = fmt::format("sprites/{}", name);
    const auto file = Resources::Find(asset, kSvgExtension);
    if (!file) {
        Log::Warning("Sprite '{}' not found: there is no {}.svg under {}", name, asset,
                     Resources::Root().string());
        return nullptr;
    }
    const auto text = Resources::LoadText(asset + ".svg");
    if (!text) return nullptr;  // logged by Resources
    const auto tag = ParseRootTag(*text);
    if (!tag) {
        Log::Warning("Sprite '{}' ({}): no well-formed <svg> start tag", name, file->string());
        return nullptr;
    }

    Source source;
    std::optional<float> width, height;
    std::optional<std::string_view> slice;
    // Draw writes its own width, height, viewBox and preserveAspectRatio, so these are taken out
    // here; leaving them in would repeat attributes in one tag, which XML forbids. The rest, such
    // as xmlns or fill, is kept word for word.
    for (const Attribute& attribute : tag->attributes) {
        if (attribute.name == "width") {
            width = ParseLength(attribute.value);
        } else if (attribute.name == "height") {
            height = ParseLength(attribute.value);
        } else if (attribute.name == "viewBox") {
            source.viewBox = attribute.value;
        } else if (attribute.name == "data-slice") {
            slice = attribute.value;
        } else if (attribute.name != "preserveAspectRatio") {
            source.attributes += attribute.raw;
        }
    }
    if (!width || !height) {
        Log::Warning("Sprite '{}' ({}): the <svg> element needs a positive width and height in px", name,
                     file->string());
        return nullptr;
    }
    source.info.width = *width;
    source.info.height = *height;
    // Without a viewBox one unit is one pixel of the file's own size: a 48×24 sprite gets "0 0 48
    // 24".
    if (source.viewBox.empty()) source.viewBox = fmt::format("0 0 {} {}", *width, *height);
    if (slice) {
        if (const auto border = ParseBorder(*slice, *width, *height)) {
            source.info.border = *border;
        } else {
            Log::Warning(
                "Sprite '{}' ({}): data-slice=\"{}\" is not four non-negative numbers that fit the "
                "sprite; it is drawn unsliced",
                name, file->string(), *slice);
        }
    }
    // A new reader may draw the same file differently.
    source.version =
        Fnv1a(fmt::format("{}.{}.{}", SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL),
              Fnv1a(*text));
    // For `<svg width="8" fill="red">…` the head ends with `<svg`, the kept attributes are `
    // fill="red"` and the tail starts at `>`. Anything before the root tag stays in the head.
    source.head = text->substr(0, tag->attributesBegin);
    source.tail = text->substr(tag->attributesEnd);
    source.flat = IsFlatFill(source.tail, source.viewBox);
    slot = std::move(source);
    return &*slot;
}

SurfacePtr SpriteAtlas::Rasterise(std::string_view name, int pixelWidth, int pixelHeight, bool greyed,
                                  std::optional<PixelWindow> window) {
    const Source* source = LoadSource(name);
    if (!source) return nullptr;
    // Goes straight to Draw, past the texture index and the pending prefetches, so the surface
    // belongs to the caller alone.
    Prepared prepared = Draw(name, *source, pixelWidth, pixelHeight, greyed, window);
    SurfacePtr& surface = prepared.pixels;
    // An opaque picture is kept in the frame's order, for textures; a mapped one is the cache file's own.
    if (surface && (surface->format->format != SDL_PIXELFORMAT_RGBA32 || prepared.mapping))
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // `surface` is a reference into `prepared`, which a return statement does not move from by
    // itself. Mapped pixels were copied by the conversion above, because the mapping goes away
    // with `prepared`.
    return std::move(surface);
}

// Runs on the calling thread and, through Prefetch, in worker jobs. It therefore works from the
// `source` it is handed and leaves sources_, index_ and pending_ alone. A result without pixels
// means failure.
SpriteAtlas::Prepared SpriteAtlas::Draw(std::string_view name, const Source& source, int pixelWidth,
                                        int pixelHeight, bool greyed, std::optional<PixelWindow> window) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        Log::Warning("Sprite '{}': cannot rasterise at {}×{} pixels", name, pixelWidth, pixelHeight);
        return {};
    }
    pixelWidth = std::min(pixelWidth, kMaxSide);
    pixelHeight = std::min(pixelHeight, kMaxSide);
    PixelWindow part = window.value_or(PixelWindow{0, 0, pixelWidth, pixelHeight});
    // The corner is clamped first because the room left for the size depends on it. In a picture
    // 100 wide, x = 90 with width 20 is cut to width 10, and x = 150 becomes 99 with width 1, so a
    // part is never empty.
    part.x = std::clamp(part.x, 0, pixelWidth - 1);
    part.y = std::clamp(part.y, 0, pixelHeight - 1);
    part.width = std::clamp(part.width, 1, pixelWidth - part.x);
    part.height = std::clamp(part.height, 1, pixelHeight - part.y);

    // The full size belongs in the key beside the part: the same rectangle of a picture drawn at
    // another scale shows something else. The source's version makes an edited file miss.
    const SpriteDiskCache::Key diskKey{name,   source.version, part.width,  part.height, part.x,
                                       part.y, pixelWidth,     pixelHeight, greyed};
    {
        // Held for the lookup only and released before the drawing, so a slow picture on one
        // thread does not keep the other from the disk cache.
        const std::lock_guard lock(diskMutex_);
        if (diskCache_) {
            if (std::optional<SpriteDiskCache::Picture> stored = diskCache_->Read(diskKey)) {
                ++diskHits_;
                return Prepared{std::move(stored->mapping), std::move(stored->pixels),
                                std::move(stored->coverage), PixelBytes(part)};
            }
        }
    }

    // The reader scales the root's own size uniformly; giving the root the asked size and
    // preserveAspectRatio="none" makes the drawing fill that rectangle exactly. A window is the same
    // drawing seen through a smaller viewBox at the same scale.
    std::string viewBox = source.viewBox;
    // After the clamping, a part as large as the picture can only start at 0, 0, so comparing
    // sizes is enough. A whole picture uses the viewBox text unparsed.
    if (part.width != pixelWidth || part.height != pixelHeight) {
        const auto box = ParseNumbers(source.viewBox);
        if (!box || box->size() != 4) {
            Log::Warning("Sprite '{}': viewBox=\"{}\" is not four numbers, so no part of it can be drawn",
                         name, source.viewBox);
            return {};
        }
        // View box units per pixel. With "0 0 32 32" drawn at 256×256 that is 0.125, so a window
        // at x = 64, 128 wide, starts at 8 and spans 16 units.
        const float unitsX = (*box)[2] / static_cast<float>(pixelWidth);
        const float unitsY = (*box)[3] / static_cast<float>(pixelHeight);
        viewBox =
            fmt::format("{} {} {} {}", (*box)[0] + static_cast<float>(part.x) * unitsX,
                        (*box)[1] + static_cast<float>(part.y) * unitsY,
                        static_cast<float>(part.width) * unitsX, static_cast<float>(part.height) * unitsY);
    }
    const std::string sized =
        fmt::format(R"({}{} width="{}" height="{}" viewBox="{}" preserveAspectRatio="none"{})", source.head,
                    source.attributes, part.width, part.height, viewBox, source.tail);
    const ImageApi* images = Images();
    if (!images) return {};  // logged
    // The stream reads `sized` in place without copying it, so the string has to live until the
    // stream is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SurfacePtr surface;
    if (stream) {
        // SDL_image's SVG reader is not safe to run on two threads at once: a picture made on the worker
        // while the main thread made another came out with strokes of the other in it.
        static std::mutex readerMutex;
        const std::lock_guard lock(readerMutex);
        surface.reset(images->loadSizedSvg(stream, part.width, part.height));
    }
    if (stream) SDL_RWclose(stream);
    ++rasteriseCount_;
    // Desaturate and the readers of single pixels count on the byte order R, G, B, A, whatever
    // layout the reader chose.
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) {
        Log::Warning("Sprite '{}': cannot rasterise at {}×{} pixels: {}", name, part.width, part.height,
                     SDL_GetError());
        return {};
    }
    if (greyed) Desaturate(*surface);
    Prepared prepared{nullptr, nullptr, std::nullopt, PixelBytes(part)};
    // Smaller pictures carry no coverage and so stay RGBA32 even when opaque: 300×200 is 60000
    // pixels, below the limit of 65536.
    if (surface->w * surface->h >= kCoverageArea) prepared.coverage = Coverage::Of(*surface);
    // A picture that is opaque throughout is only ever copied, never blended: kept in the frame's pixel
    // order, that copy moves whole rows instead of converting every pixel.
    if (prepared.coverage && prepared.coverage->AllOpaque())
        if (SurfacePtr framePixels{SDL_ConvertSurfaceFormat(surface.get(), kFramePixels, 0)})
            surface = std::move(framePixels);
    // The cache is tested again because UseDiskCache may have changed it while the picture was
    // drawn. Writing comes before the move below, which empties `surface`.
    const std::lock_guard lock(diskMutex_);
    if (diskCache_) diskCache_->Write(diskKey, *surface, prepared.coverage ? &*prepared.coverage : nullptr);
    prepared.pixels = std::move(surface);
    return prepared;
}

std::optional<Color> SpriteAtlas::FlatColour(std::string_view name, bool greyed) {
    const Source* source = LoadSource(name);
    if (!source || !source->flat) return std::nullopt;
    // LoadSource has just succeeded, so the name is certain to be found. Rasterise below meets it
    // already loaded and adds nothing to sources_. Plain and greyed colours are kept apart, and a
    // failed attempt is not kept, so the next call tries again.
    std::optional<Color>& colour = sources_.find(name)->second->flatColour[greyed ? 1 : 0];
    if (!colour) {
        const SurfacePtr pixel = Rasterise(name, 1, 1, greyed);
        if (!pixel) return std::nullopt;  // logged
        const auto* rgba = static_cast<const Uint8*>(pixel->pixels);
        colour = Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    return colour;
}

void SpriteAtlas::UseDiskCache(std::optional<std::filesystem::path> folder) {
    // A job may be reading or writing through the old cache; the lock holds the swap back until it
    // has finished. nullopt turns disk caching off.
    const std::lock_guard lock(diskMutex_);
    diskCache_ = folder ? std::make_unique<SpriteDiskCache>(std::move(*folder)) : nullptr;
}

SpriteAtlas::Key SpriteAtlas::KeyOf(std::string_view name, int pixelWidth, int pixelHeight, bool greyed,
                                    std::optional<PixelWindow> window) {
    // Sizes are capped as in Draw, so requests beyond kMaxSide that draw the same picture also
    // share one key.
    Key key{std::string(name), std::min(pixelWidth, kMaxSide), std::min(pixelHeight, kMaxSide), greyed,
            window};
    // A flat fill looks the same stretched: a few pixels of it serve every size and part, where the
    // full size could take a large share of a frame (a veil over the screen is thousands of pixels wide
    // while it scales in).
    if (const Source* source = LoadSource(name); source && source->flat) {
        key.width = std::min(key.width, kFlatSide);
        key.height = std::min(key.height, kFlatSide);
        key.window.reset();
    }
    return key;
}

SpriteAtlas::Prepared SpriteAtlas::Prepare(const Key& key, const Source& source) {
    // The time logged covers the whole of Draw, so for a picture found in the disk cache it is the
    // time to fetch it.
    const std::uint64_t started = SDL_GetPerformanceCounter();
    Prepared prepared = Draw(key.name, source, key.width, key.height, key.greyed, key.window);
    if (!prepared.pixels) return prepared;
    Log::Debug("SpriteAtlas: '{}' at {}×{}{}{} made in {:.1f} ms", key.name, prepared.pixels->w,
               prepared.pixels->h, key.window ? fmt::format(" (of {}×{})", key.width, key.height) : "",
               key.greyed ? ", greyed" : "",
               static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000 /
                   static_cast<double>(SDL_GetPerformanceFrequency()));
    return prepared;
}

void SpriteAtlas::Prefetch(std::string_view name, int pixelWidth, int pixelHeight, bool greyed,
                           std::optional<PixelWindow> window) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    const Source* source = LoadSource(name);
    // Flat fills are drawn so small that a job would gain nothing, and an unusable source has
    // already been logged.
    if (!source || source->flat) return;
    Key key = KeyOf(name, pixelWidth, pixelHeight, greyed, window);
    if (index_.contains(key) || pending_.contains(key)) return;
    // Pictures prefetched and never asked for must not pile up: the oldest are given up.
    while (pending_.size() >= kMaxPending && !pendingOrder_.empty()) {
        // pendingOrder_ may still name pictures that TakePending has handed out; those are just
        // popped, and the loop goes on until a real one makes room.
        if (const auto oldest = pending_.find(pendingOrder_.front()); oldest != pending_.end()) {
            // Where Cancel returns false the job is waited for, so its entry is not dropped while
            // it may still be running.
            if (!worker_.Cancel(oldest->second.ticket)) worker_.Wait(oldest->second.ticket);
            pending_.erase(oldest);
        }
        pendingOrder_.pop_front();
    }
    // TakePending leaves its key in the order list, so when pictures are taken promptly the loop
    // above never runs and the list would grow without end; this sweeps out the keys no longer
    // pending.
    if (pendingOrder_.size() > 2 * kMaxPending)
        std::erase_if(pendingOrder_, [this](const Key& taken) { return !pending_.contains(taken); });
    auto result = std::make_shared<Prepared>();
    // The job gets its own copy of the key and the source by pointer, because it must not search
    // sources_ while the calling thread may be adding to it. Sharing `result` keeps the place it
    // writes to alive.
    WorkQueue::Handle ticket = worker_.Post([this, key, source, result] { *result = Prepare(key, *source); });
    pendingOrder_.push_back(key);
    pending_.emplace(std::move(key), Pending{std::move(ticket), std::move(result)});
}

std::optional<SpriteAtlas::Prepared> SpriteAtlas::TakePending(const Key& key) {
    const auto found = pending_.find(key);
    if (found == pending_.end()) return std::nullopt;
    Pending pending = std::move(found->second);
    // Removed before any waiting: a prefetched picture is handed out once, and from then on the
    // texture index answers for it.
    pending_.erase(found);
    if (worker_.Done(pending.ticket)) {
        ++prefetchesReady_;
    } else {
        ++prefetchesWaited_;
        if (!worker_.Wait(pending.ticket)) return std::nullopt;  // cancelled: made afresh
    }
    // Reached only once Done or Wait has reported the job finished, so nothing writes to the
    // result any more. It may still lack pixels if the drawing failed.
    return std::move(*pending.result);
}

std::shared_ptr<const Texture> SpriteAtlas::Get(RenderDevice& device, std::string_view name, int pixelWidth,
                                                int pixelHeight, bool greyed,
                                                std::optional<PixelWindow> window) {
    Key key = KeyOf(name, pixelWidth, pixelHeight, greyed, window);
    const auto found = index_.find(key);
    if (found != index_.end()) {
        // splice moves the node without copying it, so the iterator stored in index_ stays valid
        // and the entry becomes the most recent.
        entries_.splice(entries_.begin(), entries_, found->second);
        if (found->second->generation == device.TextureGeneration()) return found->second->texture;
        // A texture from an older generation may have lost its content, so the entry is dropped
        // and made again below. Its bytes are read before the erase that destroys them.
        cachedBytes_ -= found->second->bytes;
        entries_.erase(found->second);
        index_.erase(found);
    }

    const Source* source = LoadSource(name);
    if (!source) return nullptr;
    // A prefetched picture is used even if that means waiting for its job; drawing on this thread
    // is left for when there is none or it was cancelled.
    std::optional<Prepared> prepared = TakePending(key);
    if (!prepared) prepared = Prepare(key, *source);
    if (!prepared->pixels) return nullptr;
    std::unique_ptr<Texture> made = device.CreateTexture(prepared->pixels.get());
    if (!made) return nullptr;
    // Coverage has to be set now, while the texture is still writable; from the next line on it is
    // shared as const.
    if (prepared->coverage) made->SetCoverage(std::move(*prepared->coverage));
    std::shared_ptr<const Texture> texture = std::move(made);

    // The entry keeps its own copy of the key so that Evict can find the index record from the
    // list's end; only then is `key` moved into the index.
    entries_.push_front({key, texture, device.TextureGeneration(), prepared->bytes});
    index_.emplace(std::move(key), entries_.begin());
    cachedBytes_ += prepared->bytes;
    Evict();
    return texture;
}

void SpriteAtlas::Evict() {
    // The newest entry stays even when it alone exceeds the budget, or it would be drawn again at
    // each request. With a budget of 10 and sizes 3, 6 and 4 from newest to oldest, dropping the 4
    // leaves 9.
    while (cachedBytes_ > budgetBytes_ && entries_.size() > 1) {
        const Entry& oldest = entries_.back();
        cachedBytes_ -= oldest.bytes;
        // `oldest` refers into the list, so the index record goes before pop_back destroys the
        // key. A caller still holding the texture keeps it alive through its shared_ptr.
        index_.erase(oldest.key);
        entries_.pop_back();
    }
}

void SpriteAtlas::Clear() {
    worker_.CancelAll();  // the jobs read the sources
    pending_.clear();
    pendingOrder_.clear();
    prefetchesReady_ = prefetchesWaited_ = 0;
    index_.clear();
    entries_.clear();
    // Invalidates what Find returned and forgets failed names, so files are read afresh at the
    // next request. The disk cache and the budget stay as they are.
    sources_.clear();
    cachedBytes_ = 0;
    rasteriseCount_ = 0;
    diskHits_ = 0;
}

}  // namespace engine
