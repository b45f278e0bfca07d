#pragma once
// DamageRegion: the part of the screen a frame must draw again, as a few rectangles in device pixels.

#include <SDL.h>

#include <array>
#include <span>

namespace engine {

// Rectangles that overlap or lie close enough that one covering both costs no more pixels are merged;
// past kMaxRects the two whose union wastes least are. The rectangles may still overlap a little: each is
// redrawn on its own, and the overlap is only drawn twice.
class DamageRegion {
public:
    static constexpr int kMaxRects = 8;

    void Clear() { count_ = 0; }
    void Add(SDL_Rect rect);
    bool Empty() const { return count_ == 0; }
    std::span<const SDL_Rect> Rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }
    bool Meets(const SDL_Rect& rect) const;
    // True when some rectangle meets `rect` without holding all of it.
    bool Cuts(const SDL_Rect& rect) const;
    // Merges `rect` with every rectangle it meets, so that whichever rectangle meets it holds it whole.
    void Absorb(SDL_Rect rect);

private:
    void RemoveAt(int index);

    std::array<SDL_Rect, kMaxRects + 1> rects_{};
    int count_ = 0;
};

}  // namespace engine
