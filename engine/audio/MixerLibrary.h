#pragma once
// MixerLibrary: SDL_mixer's functions, from the library opened when the sound device is.

#include <SDL_mixer.h>

namespace engine {

// SDL_mixer pulls in its decoders' libraries (FLAC, opus, mpg123, modplug, fluidsynth with glib …):
// loading them with the program held up every start, so the library is opened with the sound device,
// after the first frame. The browser build links it.
struct MixerApi {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_QuerySpec) querySpec;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_ReserveChannels) reserveChannels;
    decltype(&Mix_GroupChannels) groupChannels;
    decltype(&Mix_GroupAvailable) groupAvailable;
    decltype(&Mix_SetPostMix) setPostMix;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Paused) paused;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_FreeChunk) freeChunk;
};

// Opened by the first call and kept to the end of the process; nullptr when SDL_mixer cannot be loaded or
// lacks a function (an error saying which, logged once). Main thread, or a thread decoding for an open
// device.
const MixerApi* Mixer();

}  // namespace engine
