#pragma once
// What the harnesses share: the input as text or as arguments, and assets written where the game reads
// them. Every log line goes to stderr as in the game (formatting them is part of what is tried):
// scripts/fuzz runs the harnesses with stderr closed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Arguments separated by NUL bytes, as a command line arrives.
std::vector<std::string> Arguments(std::string_view text);

// Called once per process: the preferences are an in-memory store and the assets are read from a scratch
// folder of this process.
void Setup();

// Writes `text` as the asset file `relative` ("Config/stage.csv") under the scratch folder.
void WriteAsset(std::string_view relative, std::string_view text);

}  // namespace fuzz
