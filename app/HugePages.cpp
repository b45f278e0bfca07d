#include "app/HugePages.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The blocks of ours and their sizes: SDL frees every block through one function, whoever made it.
std::mutex blocksMutex;
std::unordered_map<void*, std::size_t>& Blocks() {
    static auto* blocks = new std::unordered_map<void*, std::size_t>;  // outlives SDL_free calls at exit
    return *blocks;
}

// `size` bytes from a huge page's boundary on: mapped a huge page larger, then cut to that.
void* MapBlock(std::size_t size) {
    const std::size_t span = size + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* const raw = static_cast<char*>(mapped);
    auto* const block =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1));
    if (block > raw) munmap(raw, static_cast<std::size_t>(block - raw));
    if (const std::size_t tail = static_cast<std::size_t>(raw + span - (block + size)); tail > 0)
        munmap(block + size, tail);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages the block is as any other
    const std::lock_guard lock(blocksMutex);
    Blocks().emplace(block, size);
    return block;
}

void* SDLCALL Allocate(std::size_t size) {
    return size >= kHugePage ? MapBlock(size) : std::malloc(size);
}

void* SDLCALL AllocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return count * size >= kHugePage ? MapBlock(count * size) : std::calloc(count, size);  // mapped: zeroed
}

void SDLCALL Free(void* block) {
    if (!block) return;
    std::size_t size = 0;
    {
        const std::lock_guard lock(blocksMutex);
        if (const auto found = Blocks().find(block); found != Blocks().end()) {
            size = found->second;
            Blocks().erase(found);
        }
    }
    if (size > 0)
        munmap(block, size);
    else
        std::free(block);
}

// A block of ours is resized by the system, in place where it can be.
void* SDLCALL Reallocate(void* block, std::size_t size) {
    if (block) {
        const std::lock_guard lock(blocksMutex);
        if (const auto found = Blocks().find(block); found != Blocks().end()) {
            size = std::max<std::size_t>(size, 1);
            void* moved = mremap(block, found->second, size, MREMAP_MAYMOVE);
            if (moved == MAP_FAILED) return nullptr;
            Blocks().erase(found);
            Blocks().emplace(moved, size);
            return moved;
        }
    }
    return std::realloc(block, size);
}

}  // namespace

void UseHugePagesForLargeSdlBlocks() {
    SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Reallocate, Free);
}
