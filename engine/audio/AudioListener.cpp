/*
 * Holds one volume for the whole program, which AudioSystem multiplies into each channel's level.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/io/Log.h"

namespace engine {
namespace {
float listenerVolume = 1;
}  // namespace

float AudioListener::Volume() {
    return listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    // Tested before the clamp, since NaN fails both comparisons and would pass through it.
    if (std::isnan(volume)) {
        Log::Warning("Listener volume NaN refused; it stays {}", listenerVolume);
        return;
    }
    listenerVolume = std::clamp(volume, 0.f, 1.f);
    AudioSystem::ApplyVolumes();
}

}  // namespace engine
