#include "engine/audio/WavChunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL_mixer.h>

namespace engine {
namespace {

constexpr int kSliceBytes = 64 * 1024;

struct FreeWav {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};
struct FreeStream {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
struct Free {
    void operator()(void* memory) const { SDL_free(memory); }
};

int BytesPerSecond(int frequency, SDL_AudioFormat format, int channels) {
    return frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
}

// The samples gathered from the stream, in SDL's allocator, as Mix_FreeChunk frees them.
class Output {
public:
    explicit Output(std::size_t expected) : capacity_(expected) {
        bytes_.reset(static_cast<Uint8*>(SDL_malloc(std::max<std::size_t>(capacity_, 1))));
    }
    bool Drain(SDL_AudioStream& stream) {
        for (int available; bytes_ && (available = SDL_AudioStreamAvailable(&stream)) > 0;) {
            if (!Reserve(size_ + static_cast<std::size_t>(available))) return false;
            const int got = SDL_AudioStreamGet(&stream, bytes_.get() + size_, available);
            if (got < 0) return false;
            size_ += static_cast<std::size_t>(got);
            if (got == 0) break;
        }
        return bytes_ != nullptr;
    }
    std::size_t Size() const { return size_; }
    void Truncate(std::size_t size) { size_ = std::min(size_, size); }
    Uint8* Release() {
        if (size_ > 0 && size_ < capacity_)
            if (auto* fitted = static_cast<Uint8*>(SDL_realloc(bytes_.get(), size_))) {
                bytes_.release();
                bytes_.reset(fitted);
            }
        return bytes_.release();
    }

private:
    bool Reserve(std::size_t wanted) {
        if (wanted <= capacity_) return true;
        capacity_ = std::max(wanted, capacity_ + capacity_ / 4);
        auto* grown = static_cast<Uint8*>(SDL_realloc(bytes_.get(), capacity_));
        if (!grown) return false;
        bytes_.release();
        bytes_.reset(grown);
        return true;
    }

    std::unique_ptr<Uint8, Free> bytes_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

}  // namespace

bool LooksLikeWav(SDL_RWops& src) {
    const Sint64 start = SDL_RWtell(&src);
    char header[12] = {};
    const bool read = SDL_RWread(&src, header, 1, sizeof header) == sizeof header;
    SDL_RWseek(&src, start, RW_SEEK_SET);
    return read && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

Mix_Chunk* LoadWavChunk(SDL_RWops& src, int frequency, SDL_AudioFormat format, int channels,
                        std::string& error) {
    SDL_AudioSpec source{};
    Uint8* loaded = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(&src, 0, &source, &loaded, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    const std::unique_ptr<Uint8, FreeWav> samples(loaded);
    const std::unique_ptr<SDL_AudioStream, FreeStream> stream(
        SDL_NewAudioStream(source.format, source.channels, static_cast<int>(source.freq), format,
                           static_cast<Uint8>(channels), frequency));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    const double scale = static_cast<double>(BytesPerSecond(frequency, format, channels)) /
                         BytesPerSecond(static_cast<int>(source.freq), source.format, source.channels);
    Output output(static_cast<std::size_t>(length * scale) + 64);
    const auto put = [&](const Uint8* bytes, std::size_t size) {
        for (std::size_t offset = 0; offset < size; offset += kSliceBytes) {
            const int slice = static_cast<int>(std::min<std::size_t>(kSliceBytes, size - offset));
            if (SDL_AudioStreamPut(stream.get(), bytes + offset, slice) != 0 || !output.Drain(*stream)) {
                error = SDL_GetError();
                return false;
            }
        }
        return true;
    };
    if (source.freq == frequency) {  // no resampling: slices convert exactly and the flush adds nothing
        if (!put(samples.get(), length)) return nullptr;
        if (SDL_AudioStreamFlush(stream.get()) != 0 || !output.Drain(*stream)) {
            error = SDL_GetError();
            return nullptr;
        }
    } else {
        // The resampler holds back up to 512 frames at the device's rate, scaled by the source's rate.
        // SDL 2's flush would push them out with zero bytes, a click in 8-bit files, or lose them when
        // no partial slice waits; so the source is followed by silence of its own, and the result cut
        // to the source's length.
        const int frameBytes = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
        const std::size_t frames = length / static_cast<Uint32>(frameBytes);
        const int padFrames = 512 * (static_cast<int>(source.freq) / frequency + 2);
        std::vector<Uint8> silence(static_cast<std::size_t>(padFrames * frameBytes),
                                   source.format == AUDIO_U8 ? 0x80 : 0);
        // The stream also restarts its resampler's phase with every slice: only a whole-number step up
        // in rate (the game's sounds are 22050 Hz, the device 44100) comes out the same in slices.
        if (source.freq < frequency && frequency % source.freq == 0) {
            if (!put(samples.get(), length) || !put(silence.data(), silence.size())) return nullptr;
        } else {
            silence.insert(silence.begin(), samples.get(), samples.get() + length);
            if (SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0 ||
                !output.Drain(*stream)) {
                error = SDL_GetError();
                return nullptr;
            }
        }
        const auto wanted =
            static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * frequency / source.freq));
        output.Truncate(wanted * static_cast<std::size_t>(BytesPerSecond(1, format, channels)));
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        error = "out of memory";
        return nullptr;
    }
    // As the mixer's loader makes a chunk: it owns its samples, which Mix_FreeChunk frees with SDL_free.
    chunk->allocated = 1;
    chunk->alen = static_cast<Uint32>(output.Size());
    chunk->abuf = output.Release();
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace engine
