#pragma once
// SpriteAtlas: the game's sprites by name, rasterised from SVG at the pixel size they are drawn at.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Coverage.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"
#include "engine/worker/WorkQueue.h"

struct SDL_Surface;

namespace engine {

class RenderDevice;

// The bands of a nine-slice sprite that keep their size while the middle stretches, in the sprite's units.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// What a sprite's file says about itself.
struct SpriteInfo {
    float width = 0;  // the sprite's own size, in design units
    float height = 0;
    SliceBorder border;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A part of a sprite's whole raster, in its pixels: the columns x to x + width, the rows y to y + height.
struct PixelWindow {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelWindow&, const PixelWindow&) = default;
};

class SpriteDiskCache;

// The sprite "<name>" is the file sprites/<name>.svg under the asset root. Its root <svg> element gives
// width and height (plain numbers: design units) and usually a viewBox; a nine-slice sprite adds
// data-slice="left top right bottom" there, in the same units. The file must keep to what SDL_image's
// SVG reader (nanosvg) draws: paths and basic shapes, filled or stroked, and linear or radial gradients
// in <defs> whose coordinates are percentages or userSpaceOnUse; no text, filters, <use> or images.
//
// Each file is read once. Textures are cached per (name, pixel size, window, greyed); a sprite that is one
// flat rectangle over its whole box gets a texture of at most kFlatSide pixels a side instead, which
// stretched looks the same at any size; past the byte budget
// the least recently asked for leave the cache first, while whoever still holds one keeps it alive. A texture
// made before the device's texture generation changed is rebuilt when next asked for. An unknown or
// unreadable sprite is logged once, by name, and then yields nothing. With a disk cache (UseDiskCache), a
// picture rasterised once is read back from it, on later starts too. Prefetch rasterises ahead on a worker
// thread; the textures are always made on the main thread, when Get asks. Contract: main thread only.
class SpriteAtlas {
public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{64} << 20;
    static constexpr int kMaxSide = 4096;  // larger requests are rasterised at this size
    static constexpr int kFlatSide = 4;    // the largest texture a flat fill is given

    // Without a worker thread, prefetched pictures are made when first asked for.
    explicit SpriteAtlas(std::size_t budgetBytes = kDefaultBudgetBytes, bool workerThread = true);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    // The atlas the widgets draw from.
    static SpriteAtlas& Shared();

    // The sprite's own size and slice border; nullptr when it is unknown or unreadable. The pointer
    // stays valid until Clear().
    const SpriteInfo* Find(std::string_view name);

    // The sprite drawn to fill exactly pixelWidth × pixelHeight (stretched when that is not its own
    // aspect), desaturated when greyed. nullptr when the sprite is unknown or rasterising fails (logged).
    // With a window, only that part of the whole pixelWidth × pixelHeight picture (cut to it), as the
    // same pixels the whole one has there: for sprites much larger than the screen. A flat fill's texture
    // is smaller than asked and the window is ignored: drawn stretched, it is the same picture.
    std::shared_ptr<const Texture> Get(RenderDevice& device, std::string_view name, int pixelWidth,
                                       int pixelHeight, bool greyed = false,
                                       std::optional<PixelWindow> window = std::nullopt);

    // Starts rasterising, on the worker thread, the picture Get will be asked for with these arguments, so
    // that Get then only makes the texture. Nothing happens for a picture cached or on its way already, an
    // unknown sprite or a flat fill. A Get that comes first waits for the picture, or makes it itself when
    // the worker has not begun it, so it is never missing or wrong, only early.
    void Prefetch(std::string_view name, int pixelWidth, int pixelHeight, bool greyed = false,
                  std::optional<PixelWindow> window = std::nullopt);

    // The colour of a sprite that is one flat rectangle over its whole box, greyed when asked; nullopt
    // for every other sprite. Such a sprite is best drawn as a plain fill of this colour.
    std::optional<Color> FlatColour(std::string_view name, bool greyed = false);

    // The same picture as an RGBA32 surface, bypassing the texture cache: for checks and tools without a
    // device.
    SurfacePtr Rasterise(std::string_view name, int pixelWidth, int pixelHeight, bool greyed = false,
                         std::optional<PixelWindow> window = std::nullopt);

    // Keeps rasterised pictures in this folder from now on, and reads them back from it; nullopt stops.
    void UseDiskCache(std::optional<std::filesystem::path> folder);

    // How many times an SVG has been rasterised (every cache miss and every rebuild counts, pictures read
    // from the disk cache do not).
    std::size_t RasteriseCount() const { return rasteriseCount_; }
    std::size_t DiskCacheHits() const { return diskHits_; }
    // Pictures Get took from a prefetch finished before it was asked for, and those it had to wait for
    // (or make itself) because it was not.
    std::size_t PrefetchesReady() const { return prefetchesReady_; }
    std::size_t PrefetchesWaited() const { return prefetchesWaited_; }
    // Prefetches the worker has not finished yet.
    std::size_t PrefetchesOutstanding() const { return worker_.Outstanding(); }
    std::size_t CachedBytes() const { return cachedBytes_; }
    std::size_t CachedTextures() const { return entries_.size(); }

    // Forgets every texture and every file read, so edited files and a changed asset root are seen, and
    // starts counting rasterisations afresh.
    void Clear();

private:
    // A sprite file split around its root element's size, so it can be re-emitted at any pixel size.
    struct Source {
        SpriteInfo info;
        std::string head;        // up to and including "<svg"
        std::string attributes;  // the root's attributes other than its size, viewBox and aspect
        std::string viewBox;
        std::string tail;                    // from the end of the root's start tag on
        std::uint64_t version = 0;           // of the file's text and the rasteriser, for the disk cache
        bool flat = false;                   // one rectangle of one colour over the whole box
        std::optional<Color> flatColour[2];  // plain and greyed, read from a raster when first asked for
    };
    struct Key {
        std::string name;
        int width = 0;
        int height = 0;
        bool greyed = false;
        std::optional<PixelWindow> window;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct Entry {
        Key key;
        std::shared_ptr<const Texture> texture;
        std::uint64_t generation = 0;
        std::size_t bytes = 0;
    };
    using EntryList = std::list<Entry>;  // most recently asked for first

    // A picture made ready for a texture: any thread.
    struct Prepared {
        std::shared_ptr<const void> mapping;  // what the pixels live in, for a disk cache file's own
        SurfacePtr pixels;                    // in the order the texture is made in
        std::optional<Coverage> coverage;
        std::size_t bytes = 0;
    };
    struct Pending {
        WorkQueue::Handle ticket;
        std::shared_ptr<Prepared> result;  // filled by the job
    };
    static constexpr std::size_t kMaxPending = 64;

    const Source* LoadSource(std::string_view name);
    // The key Get files a request under.
    Key KeyOf(std::string_view name, int pixelWidth, int pixelHeight, bool greyed,
              std::optional<PixelWindow> window);
    // The picture ready for a texture, from the disk cache when it holds it. Safe off the main thread:
    // reads only the source and the disk cache (under its lock).
    Prepared Draw(std::string_view name, const Source& source, int pixelWidth, int pixelHeight, bool greyed,
                  std::optional<PixelWindow> window);
    Prepared Prepare(const Key& key, const Source& source);
    // The prefetched picture for the key, waited for if need be; nullopt when there is none.
    std::optional<Prepared> TakePending(const Key& key);
    void Evict();

    std::size_t budgetBytes_;
    std::size_t cachedBytes_ = 0;
    std::atomic<std::size_t> rasteriseCount_ = 0;
    std::atomic<std::size_t> diskHits_ = 0;
    std::size_t prefetchesReady_ = 0;
    std::size_t prefetchesWaited_ = 0;
    std::mutex diskMutex_;  // the disk cache is used by the worker too
    std::unique_ptr<SpriteDiskCache> diskCache_;
    // nullopt remembers a sprite that is unknown or unreadable, so it is logged only once.
    std::unordered_map<std::string, std::optional<Source>, NameHash, std::equal_to<>> sources_;
    EntryList entries_;
    std::unordered_map<Key, EntryList::iterator, KeyHash> index_;
    std::unordered_map<Key, Pending, KeyHash> pending_;
    std::deque<Key> pendingOrder_;  // oldest first; may name pictures already taken
    // Last: destroyed first, so no job outlives what it reads.
    WorkQueue worker_;
};

}  // namespace engine
