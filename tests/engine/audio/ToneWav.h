#pragma once
// ToneWav: a small WAV file made in memory, for the tests that play sound.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace audiotest {

// A WAV file holding a quiet 440 Hz tone: 16-bit mono at 44100 Hz unless asked otherwise (8-bit samples
// are unsigned, as WAV has them).
inline std::string ToneWav(double seconds, std::uint32_t rate = 44100, std::uint16_t channels = 1,
                           std::uint16_t bits = 16) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t frameBytes = channels * bits / 8u;
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    put(36 + frames * frameBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4);  // format block size
    put(1, 2);   // PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * frameBytes, 4);  // bytes per second
    put(frameBytes, 2);
    put(bits, 2);
    wav += "data";
    put(frames * frameBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double wave = std::sin(i * 2 * std::numbers::pi * 440 / rate);
        for (std::uint16_t channel = 0; channel < channels; ++channel) {
            if (bits == 8)
                put(static_cast<std::uint8_t>(128 + std::lround(12 * wave)), 1);
            else
                put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(3000 * wave))), 2);
        }
    }
    return wav;
}

}  // namespace audiotest
