#include "engine/audio/AudioClip.h"

#include <array>
#include <chrono>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/WavChunk.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 2> kExtensions = {".ogg", ".wav"};
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name, Decoding decoding) {
    const std::optional<std::filesystem::path> file = Resources::Find(name, kExtensions);
    if (!file) {
        Log::Warning("No sound '{}' in the assets (looked for .ogg and .wav under {})", name,
                     Resources::Root().string());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::string(name), *file, decoding));
    if (AudioSystem::OpensLater()) {
        clip->awaitingDevice_ = true;  // decoded by Ready once the device is open
        return clip;
    }
    if (!AudioSystem::IsOpen()) return clip;
    if (decoding == Decoding::InBackground) {
        clip->StartDecoding();
        return clip;
    }
    Decoded decoded = Decode(*file);
    if (!decoded.chunk) {
        Log::Error("Sound '{}' cannot be decoded from {}: {}", name, file->string(), decoded.error);
        return nullptr;
    }
    clip->Take(std::move(decoded));
    return clip;
}

AudioClip::AudioClip(std::string name, std::filesystem::path file, Decoding decoding)
    : name_(std::move(name)), file_(std::move(file)), decoding_(decoding) {}

// A clip dropped while its decoding runs waits for it (std::future's destructor), so the worker never
// outlives what it decodes for.
AudioClip::~AudioClip() = default;

// SDL keeps its error per thread, so every error is read here, on the thread that decoded.
AudioClip::Decoded AudioClip::Decode(const std::filesystem::path& file) {
    const MixerApi& mixer = *Mixer();  // open, as the device is
    SDL_RWops* src = SDL_RWFromFile(file.c_str(), "rb");
    if (!src) return {nullptr, SDL_GetError()};
    Decoded decoded;
    if (LooksLikeWav(*src)) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        mixer.querySpec(&frequency, &format, &channels);
        decoded.chunk.reset(LoadWavChunk(*src, frequency, format, channels, decoded.error));
        SDL_RWclose(src);
    } else {
        decoded.chunk.reset(mixer.loadWavRw(src, 1));  // the other kinds go to the mixer's decoders
        if (!decoded.chunk) decoded.error = Mix_GetError();
    }
    return decoded;
}

void AudioClip::StartDecoding() const {
    if (decoding_ == Decoding::InBackground) {
#ifndef __EMSCRIPTEN__  // the browser build has no threads: there the clip is decoded now
        // The decoders read only the device format, fixed while the device is open. Should no thread
        // start, the clip is decoded now instead.
        try {
            worker_ = std::async(std::launch::async, Decode, file_);
            return;
        } catch (const std::system_error&) {
        }
#endif
    }
    Take(Decode(file_));
}

void AudioClip::Take(Decoded decoded) const {
    chunk_ = std::move(decoded.chunk);
    if (!chunk_) {
        Log::Error("Sound '{}' cannot be decoded from {}: {}; it plays nothing", name_, file_.string(),
                   decoded.error);
        return;
    }
    if (AudioSystem::BytesPerSecond() > 0)
        length_ = static_cast<double>(chunk_->alen) / AudioSystem::BytesPerSecond();
}

bool AudioClip::Ready() const {
    if (awaitingDevice_) {
        if (AudioSystem::OpensLater()) return false;
        awaitingDevice_ = false;
        if (AudioSystem::IsOpen()) StartDecoding();  // else it failed to open: the clip plays nothing
    }
    if (!worker_.valid()) return true;
    if (worker_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Take(worker_.get());
    return true;
}

double AudioClip::Length() const {
    return Ready() ? length_ : 0;
}

Mix_Chunk* AudioClip::Chunk() const {
    return Ready() ? chunk_.get() : nullptr;
}

void AudioClip::FreeChunk::operator()(Mix_Chunk* chunk) const {
    Mixer()->freeChunk(chunk);  // a chunk is only ever made while the library is open
}

}  // namespace engine
