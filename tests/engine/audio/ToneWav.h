#pragma once
// ToneWav: a small WAV file made in memory, for the tests that play sound.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace audiotest {

// A 16-bit mono WAV file holding a quiet 440 Hz tone.
inline std::string ToneWav(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * 44100);
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);         // format block size
    put(1, 2);          // PCM
    put(1, 2);          // mono
    put(44100, 4);      // frames per second
    put(44100 * 2, 4);  // bytes per second
    put(2, 2);          // bytes per frame
    put(16, 2);         // bits per sample
    wav += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<std::int16_t>(3000 * std::sin(i * 2 * std::numbers::pi * 440 / 44100));
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return wav;
}

}  // namespace audiotest
