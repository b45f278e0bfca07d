#pragma once
// RgbImage: a captured picture, 24-bit RGB, rows from the top.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width × height × 3 bytes

    bool Empty() const { return width == 0 || height == 0; }
    // PNG file bytes; empty after logging when encoding fails.
    std::vector<std::uint8_t> EncodePng() const;
    bool SavePng(const std::filesystem::path& file) const;  // logs on failure
};

}  // namespace engine
