/*
 * Checks the allocator behind SDL's memory calls by filling blocks with a known byte, resizing
 * them and sampling the bytes again. One block is allocated before the switch and resized after
 * it, so the order of the calls matters.
 */
#include "app/HugePages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

bool Filled(const void* block, std::size_t size, unsigned char value) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    // A stride just under 4096 samples every 4 KiB page at shifting offsets; the last byte is
    // checked separately, so size must not be zero.
    for (std::size_t i = 0; i < size; i += 4093)
        if (bytes[i] != value) return false;
    return bytes[size - 1] == value;
}

// Blocks made before the allocator was installed, small and large ones, grown, shrunk and freed through it.
TEST(HugePagesTest, EveryBlockKeepsItsBytesThroughResizingWhicheverAllocatorMadeIt) {
    void* before = SDL_malloc(64);
    std::memset(before, 1, 64);
    UseHugePagesForLargeSdlBlocks();

    void* large = SDL_malloc(5 * kMiB);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large) % (2 * kMiB), 0u) << "where huge pages can back it";
    std::memset(large, 7, 5 * kMiB);
    large = SDL_realloc(large, 9 * kMiB);
    ASSERT_NE(large, nullptr);
    // Only the first 5 MiB were written; the 4 MiB gained by growing have no defined content.
    EXPECT_TRUE(Filled(large, 5 * kMiB, 7));
    large = SDL_realloc(large, 3 * kMiB);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(Filled(large, 3 * kMiB, 7));
    SDL_free(large);

    void* zeroed = SDL_calloc(3, kMiB);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(Filled(zeroed, 3 * kMiB, 0));
    SDL_free(zeroed);

    before = SDL_realloc(before, 4 * kMiB);  // grown from the C library's heap
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(Filled(before, 64, 1));
    SDL_free(before);

    void* small = SDL_malloc(100);
    ASSERT_NE(small, nullptr);
    SDL_free(small);
    // Unchecked, the product would wrap around to SIZE_MAX - 3.
    EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr) << "a size that overflows";
}

}  // namespace
