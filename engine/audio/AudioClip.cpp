/*
 * Finds a sound file by asset name and wraps it in a shared clip that owns the decoded mixer
 * chunk. Without an open device the clip still knows its name and file, but has no chunk and a
 * length of 0, and AudioSystem treats it as silent.
 */
#include "engine/audio/AudioClip.h"

#include <array>

#include <SDL_mixer.h>

#include "engine/audio/AudioSystem.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, 2> kExtensions = {".ogg", ".wav"};
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
    const std::optional<std::filesystem::path> file = Resources::Find(name, kExtensions);
    if (!file) {
        Log::Warning("No sound '{}' in the assets (looked for .ogg and .wav under {})", name,
                     Resources::Root().string());
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    if (AudioSystem::IsOpen()) {
        chunk = Mix_LoadWAV(file->c_str());
        if (!chunk) {
            Log::Error("Sound '{}' cannot be decoded from {}: {}", name, file->string(), Mix_GetError());
            return nullptr;
        }
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<const AudioClip>(new AudioClip(std::string(name), *file, chunk));
}

AudioClip::AudioClip(std::string name, std::filesystem::path file, Mix_Chunk* chunk)
    : name_(std::move(name)), file_(std::move(file)), chunk_(chunk) {
    // Mix_LoadWAV converts to the device's format, so bytes divided by the device's byte rate give
    // seconds: 88200 bytes at 176400 per second last 0.5.
    if (chunk && AudioSystem::BytesPerSecond() > 0)
        length_ = static_cast<double>(chunk->alen) / AudioSystem::BytesPerSecond();
}

void AudioClip::FreeChunk::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

}  // namespace engine
