#pragma once
// AudioListener: the global listener volume, which scales everything every player sounds.

namespace engine {

// Main thread only. Kept while no device is open, and applied to whatever sounds later.
class AudioListener {
public:
    // 0 to 1; 1 until set.
    static float Volume();
    // Clamped to 0–1 and applied at once to every sound, the playing ones included. NaN is refused (a
    // warning) and the volume stays.
    static void SetVolume(float volume);
};

}  // namespace engine
