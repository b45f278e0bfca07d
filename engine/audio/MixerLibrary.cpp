/*
 * Fills one table of SDL_mixer function pointers: the browser build takes the addresses of the
 * linked functions, the others look each one up by name in the shared library. Callers reach the
 * table through Mixer(), which opens it on first use and hands out the same result from then on.
 */
#include "engine/audio/MixerLibrary.h"

#include <optional>

#if !defined(__EMSCRIPTEN__)
#include "engine/io/SharedLibrary.h"
#endif

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
std::optional<MixerApi> Open() {
    // Filled by position, so the order must match MixerApi's fields. Neighbours such as Mix_Paused
    // and Mix_Playing share a signature, and swapping them would still compile.
    return MixerApi{Mix_OpenAudio,       Mix_CloseAudio,    Mix_QuerySpec,      Mix_AllocateChannels,
                    Mix_ReserveChannels, Mix_GroupChannels, Mix_GroupAvailable, Mix_SetPostMix,
                    Mix_PlayChannel,     Mix_HaltChannel,   Mix_Pause,          Mix_Paused,
                    Mix_Playing,         Mix_Volume,        Mix_LoadWAV_RW,     Mix_FreeChunk};
}
#else
// SDL_mixer 2's ABI name.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

std::optional<MixerApi> Open() {
    return SharedLibrary::Table<MixerApi>(kLibrary, "the game runs silent", [](MixerApi& api, auto find) {
        find(api.openAudio, "Mix_OpenAudio");
        find(api.closeAudio, "Mix_CloseAudio");
        find(api.querySpec, "Mix_QuerySpec");
        find(api.allocateChannels, "Mix_AllocateChannels");
        find(api.reserveChannels, "Mix_ReserveChannels");
        find(api.groupChannels, "Mix_GroupChannels");
        find(api.groupAvailable, "Mix_GroupAvailable");
        find(api.setPostMix, "Mix_SetPostMix");
        find(api.playChannel, "Mix_PlayChannel");
        find(api.haltChannel, "Mix_HaltChannel");
        find(api.pause, "Mix_Pause");
        find(api.paused, "Mix_Paused");
        find(api.playing, "Mix_Playing");
        find(api.volume, "Mix_Volume");
        find(api.loadWavRw, "Mix_LoadWAV_RW");
        find(api.freeChunk, "Mix_FreeChunk");
    });
}
#endif

}  // namespace

const MixerApi* Mixer() {
    // A local static is initialised once, even when two threads arrive together. A failed open is
    // kept as well, so later calls return nullptr without trying again.
    static const std::optional<MixerApi> api = Open();
    return api ? &*api : nullptr;
}

}  // namespace engine
