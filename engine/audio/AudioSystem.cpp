#include "engine/audio/AudioSystem.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr int kOneShotGroup = 1;

// An entry outlives its sound: it stays after the clip has played out, until it is stopped or the
// channel is used again.
struct Channel {
    const AudioPlayer* owner = nullptr;     // observed: a player clears its channels before it dies
    std::shared_ptr<const AudioClip> clip;  // a one-shot's clip, kept alive while it may sound
};

struct DeviceState {
    bool made = false;      // an AudioSystem object owns the device
    bool opened = false;    // Open was called: the device is open, or will not be
    bool driverUp = false;  // SDL's audio subsystem started
    bool open = false;      // the mixer is open, and with it the library's functions at hand
    int bytesPerSecond = 0;
    std::array<Channel, AudioSystem::kMixChannels> channels;
};

DeviceState state;
// SDL_mixer's functions; only while the mixer is open.
const MixerApi& Mix() {
    return *Mixer();
}
// Shuts the driver down when no device opened; joined before the driver may start again. Never destroyed,
// so a process that exits without destroying its AudioSystem does not end on a running thread's object.
std::thread& DriverClosing() {
    static auto* thread = new std::thread;
    return *thread;
}
#ifndef __EMSCRIPTEN__
// SDL_mixer loading on a worker for OpenWithoutWaiting. Never destroyed, as DriverClosing.
std::future<void>& MixerLoading() {
    static auto* loading = new std::future<void>;
    return *loading;
}
#endif
bool leftOpenForExit = false;  // the device mixes silence until the process ends
// Bytes each player channel has mixed since its clip started; written on the mixer's thread.
std::array<std::atomic<std::uint64_t>, AudioSystem::kPlayerChannels> playedBytes{};

// Counted after each mix, for the player channels that sounded in it (a clip that ends within the mix
// counts as having ended before it). An effect on the channel would count exactly, but the mixer copies
// a channel's samples into a newly allocated buffer for its effects at every mix.
void SDLCALL CountPlayed(void*, Uint8*, int length) {
    for (int channel = 0; channel < AudioSystem::kPlayerChannels; ++channel)
        if (Mix().playing(channel) && !Mix().paused(channel))
            playedBytes[channel].fetch_add(static_cast<std::uint64_t>(length), std::memory_order_relaxed);
}

// Both volumes run from 0 to 1, so the product stays within the mixer's range: 0.5 times 0.5 of
// 128 gives 32.
int MixerVolume(const AudioPlayer& player) {
    return static_cast<int>(std::lround(player.Volume() * AudioListener::Volume() * MIX_MAX_VOLUME));
}

// Searches only the lower channels, so a one-shot of the same player is never mistaken for its own
// clip.
int OwnChannel(const AudioPlayer& player) {
    for (int channel = 0; channel < AudioSystem::kPlayerChannels; ++channel)
        if (state.channels[channel].owner == &player) return channel;
    return -1;
}

// Free means without an owner, not merely silent: a paused or finished player keeps its channel
// until StopOwn.
int FreePlayerChannel() {
    for (int channel = 0; channel < AudioSystem::kPlayerChannels; ++channel)
        if (!state.channels[channel].owner) return channel;
    return -1;
}

}  // namespace

AudioSystem::AudioSystem() {
    if (state.made) {
        Log::Error("A second AudioSystem was made while the first one lives; it does nothing");
        return;
    }
    ownsDevice_ = state.made = true;
}

void AudioSystem::Open() {
    if (!state.made || state.opened) return;
    state.opened = true;
    const MixerApi* mixer = Mixer();
    if (!mixer) return;  // the library's error says that the game runs silent

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: the audio driver did not start ({}); the game runs silent", SDL_GetError());
        return;
    }
    state.driverUp = true;
    if (mixer->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferSamples) != 0) {
        Log::Warning("No sound: the audio device did not open ({}); the game runs silent", Mix_GetError());
        // Nothing will open it later: the driver goes too (ALSA's keeps a thread listing the devices).
        // Shutting it down waits for that thread to wake, up to a tenth of a second, so it is done beside
        // the frames rather than in their way; nothing else touches the sound meanwhile.
        state.driverUp = false;
        try {
            DriverClosing() = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        } catch (const std::system_error&) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return;
    }
    mixer->allocateChannels(kMixChannels);
    // Reserved, so nothing that asks the mixer for "any free channel" can take a player's channel.
    mixer->reserveChannels(kPlayerChannels);
    mixer->groupChannels(kPlayerChannels, kMixChannels - 1, kOneShotGroup);
    mixer->setPostMix(CountPlayed, nullptr);

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    mixer->querySpec(&frequency, &format, &channels);
    state.bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
    // SDL picks its sample converters the first time a conversion is set up, without a lock: picked here,
    // before clips are decoded on workers at once (two racing there made one fail with "No conversion
    // from source format to float available").
    if (SDL_AudioStream* first = SDL_NewAudioStream(AUDIO_S16SYS, 1, 22050, format, channels, frequency))
        SDL_FreeAudioStream(first);
    state.open = true;
    Log::Info("Sound: {} Hz, {} output channels, {} mixer channels, driver {}", frequency, channels,
              kMixChannels, SDL_GetCurrentAudioDriver());
}

void AudioSystem::OpenWithoutWaiting() {
    if (!state.made || state.opened) return;
#ifndef __EMSCRIPTEN__  // the browser build links SDL_mixer: there is nothing to load
    std::future<void>& loading = MixerLoading();
    if (!loading.valid()) {
        try {
            loading = std::async(std::launch::async, [] { Mixer(); });
            return;
        } catch (const std::system_error&) {
            // no thread: loaded now, by Open
        }
    } else if (loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
#endif
    Open();
}

void AudioSystem::LeaveOpenForExit() {
    if (!ownsDevice_ || !state.open) return;
    Mix().haltChannel(-1);  // under the device's lock: no clip is touched by the mixer after this
    leftOpenForExit = true;
}

bool AudioSystem::LeftOpenForExit() {
    return leftOpenForExit;
}

AudioSystem::~AudioSystem() {
    if (!ownsDevice_) return;
    if (leftOpenForExit) {
        state.channels = {};  // silent since LeaveOpenForExit: the clips may go
        return;
    }
    if (state.open) {
        Mix().haltChannel(-1);
        state.channels = {};
        Mix().closeAudio();
    }
    if (state.driverUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (DriverClosing().joinable()) DriverClosing().join();
    state = {};
}

bool AudioSystem::IsOpen() {
    return state.open;
}

bool AudioSystem::OpensLater() {
    return state.made && !state.opened;
}

int AudioSystem::BytesPerSecond() {
    return state.bytesPerSecond;
}

bool AudioSystem::PlayOwn(const AudioPlayer& player, const AudioClip& clip, bool loop) {
    if (!state.open || !clip.Chunk()) {
        StopOwn(player);
        return false;
    }
    int channel = OwnChannel(player);
    if (channel < 0) channel = FreePlayerChannel();
    if (channel < 0) {
        Log::Warning("Sound '{}' on \"{}\" stays silent: all {} player channels are taken", clip.Name(),
                     player.GetNode().Name(), kPlayerChannels);
        return false;
    }
    Mix().haltChannel(channel);
    state.channels[channel] = {&player, nullptr};
    playedBytes[channel] = 0;
    Mix().volume(channel, MixerVolume(player));
    if (Mix().playChannel(channel, clip.Chunk(), loop ? -1 : 0) < 0) {
        Log::Warning("Sound '{}' on \"{}\" did not start: {}", clip.Name(), player.GetNode().Name(),
                     Mix_GetError());
        state.channels[channel] = {};
        return false;
    }
    return true;
}

void AudioSystem::PauseOwn(const AudioPlayer& player) {
    if (const int channel = OwnChannel(player); state.open && channel >= 0) Mix().pause(channel);
}

void AudioSystem::StopOwn(const AudioPlayer& player) {
    const int channel = OwnChannel(player);
    if (!state.open || channel < 0) return;
    Mix().haltChannel(channel);
    state.channels[channel] = {};
}

bool AudioSystem::OwnIsPlaying(const AudioPlayer& player) {
    const int channel = OwnChannel(player);
    return state.open && channel >= 0 && Mix().playing(channel) != 0;
}

double AudioSystem::OwnPlayedSeconds(const AudioPlayer& player) {
    const int channel = OwnChannel(player);
    if (!state.open || channel < 0) return 0;
    // The rate was set before the mixer was marked open. 441000 bytes at 176400 per second are 2.5
    // seconds, and loops keep adding to the count.
    return static_cast<double>(playedBytes[channel].load(std::memory_order_relaxed)) / state.bytesPerSecond;
}

void AudioSystem::PlayOneShot(const AudioPlayer& player, std::shared_ptr<const AudioClip> clip) {
    // Before the device opens a one-shot is dropped, not kept for later: it opens with the first frame,
    // and the taps and keys that sound one-shots cannot come before there is a frame to aim at.
    if (!state.open || !clip || !clip->Chunk()) return;
    // Picking the channel here rather than letting the mixer pick lets its volume be set before it sounds.
    const int channel = Mix().groupAvailable(kOneShotGroup);
    if (channel < 0) {
        Log::Debug("Sound '{}' skipped: all {} one-shot channels are busy", clip->Name(),
                   kMixChannels - kPlayerChannels);
        return;
    }
    Mix().volume(channel, MixerVolume(player));
    if (Mix().playChannel(channel, clip->Chunk(), 0) < 0) {
        Log::Warning("Sound '{}' on \"{}\" did not start: {}", clip->Name(), player.GetNode().Name(),
                     Mix_GetError());
        return;
    }
    state.channels[channel] = {&player, std::move(clip)};
}

void AudioSystem::StopOneShots(const AudioPlayer& player) {
    if (!state.open) return;
    for (int channel = kPlayerChannels; channel < kMixChannels; ++channel) {
        if (state.channels[channel].owner != &player) continue;
        Mix().haltChannel(channel);
        state.channels[channel] = {};
    }
}

void AudioSystem::ApplyVolume(const AudioPlayer& player) {
    if (!state.open) return;
    for (int channel = 0; channel < kMixChannels; ++channel)
        if (state.channels[channel].owner == &player) Mix().volume(channel, MixerVolume(player));
}

void AudioSystem::ApplyVolumes() {
    if (!state.open) return;
    for (int channel = 0; channel < kMixChannels; ++channel)
        if (const AudioPlayer* owner = state.channels[channel].owner)
            Mix().volume(channel, MixerVolume(*owner));
}

}  // namespace engine
