#pragma once
// WavChunk: a WAV file's samples for the mixer, converted to the device's format a slice at a time.

#include <string>

#include <SDL.h>

struct Mix_Chunk;

namespace engine {

// The mixer's own loader converts a whole file inside one buffer several times the size of the result
// (to float, resampled, widened to stereo, in place): for the music that is megabytes held at once.
// Through an SDL_AudioStream only the file and the result are ever whole. `src` is read from where it
// stands and left open. nullptr, with `error` set, for a file SDL cannot read as WAV.
Mix_Chunk* LoadWavChunk(SDL_RWops& src, int frequency, SDL_AudioFormat format, int channels,
                        std::string& error);

// True when the stream starts as a WAV file does ("RIFF", a size, "WAVE"); the stream is left where it
// was.
bool LooksLikeWav(SDL_RWops& src);

}  // namespace engine
