/*
 * Turns 24-bit RGB pixels into PNG bytes in memory and, for saving, writes those bytes to a file.
 * EncodePng lays an SDL surface over the pixels without copying them and lets the writer from
 * Images() fill a ByteSink, a seekable stream over a vector. SavePng encodes before it opens the
 * file, so a failed encoding leaves an existing file as it was.
 */
#include "engine/render/Image.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/io/Log.h"
#include "engine/render/ImageLibrary.h"

namespace engine {
namespace {

// An SDL stream that writes into a growing byte vector (SDL2 has no growing memory stream).
class ByteSink {
public:
    ByteSink() : stream_(SDL_AllocRW()) {
        if (!stream_) return;
        stream_->type = SDL_RWOPS_UNKNOWN;
        // The callbacks capture nothing and find their sink through this pointer, so a sink must
        // stay at one address: hence no copying.
        stream_->hidden.unknown.data1 = this;
        stream_->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(Of(s).bytes.size()); };
        stream_->seek = [](SDL_RWops* s, Sint64 offset, int whence) { return Of(s).Seek(offset, whence); };
        stream_->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        stream_->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) {
            return Of(s).Write(data, size, count);
        };
        stream_->close = [](SDL_RWops*) { return 0; };  // the sink frees the stream itself
    }
    ~ByteSink() {
        if (stream_) SDL_FreeRW(stream_);
    }
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    SDL_RWops* Stream() const { return stream_; }

    std::vector<std::uint8_t> bytes;

private:
    static ByteSink& Of(SDL_RWops* stream) { return *static_cast<ByteSink*>(stream->hidden.unknown.data1); }

    // Moving past the end is allowed and adds no bytes; the next Write grows the vector and zeroes
    // the gap. With 10 bytes held, an offset of -4 from the end gives position 6.
    Sint64 Seek(Sint64 offset, int whence) {
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(position_)
                                                    : static_cast<Sint64>(bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start of the stream");
        position_ = static_cast<std::size_t>(base + offset);
        return base + offset;
    }
    size_t Write(const void* data, size_t size, size_t count) {
        const std::size_t length = size * count;
        // Grows only for what reaches past the end: with 20 bytes held, 4 bytes written at 8
        // overwrite in place, while at 18 they make it 22.
        if (bytes.size() < position_ + length) bytes.resize(position_ + length);
        std::memcpy(bytes.data() + position_, data, length);
        position_ += length;
        return count;
    }

    SDL_RWops* stream_;
    std::size_t position_ = 0;
};

}  // namespace

std::vector<std::uint8_t> RgbImage::EncodePng() const {
    // SDL takes the buffer's size on faith, so a short one would be read past its end. A 4×2 image
    // needs exactly 24 bytes.
    if (Empty() || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
        Log::Error("RgbImage: cannot encode a {}×{} image holding {} bytes as PNG", width, height,
                   rgb.size());
        return {};
    }
    // SDL only reads the pixels: the cast drops a const the surface has no way to express.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), width,
                                                              height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    ByteSink sink;
    const ImageApi* images = Images();
    const bool saved = images && surface && sink.Stream() && images->savePng(surface, sink.Stream(), 0) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        Log::Error("RgbImage: cannot encode a {}×{} image as PNG: {}", width, height, SDL_GetError());
        return {};
    }
    // A member is not moved out by a plain return; without std::move the bytes would be copied.
    return std::move(sink.bytes);
}

bool RgbImage::SavePng(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> png = EncodePng();
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out) {
        Log::Error("RgbImage: cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
