#pragma once
// DamageRegion: the part of the screen a frame must draw again, as a few rectangles in device pixels.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Gathered in two steps. First the changes are marked on a grid of kCell-pixel cells (thousands of small
// ones, as particles make, cost a cell or two each); Seal turns the marked cells into rectangles, runs of
// cells on a row stacked into taller ones, and merges the nearest while there are more than kMaxRects.
// Rectangles added after that are merged with those that overlap or lie close enough that one covering
// both costs no more pixels. The rectangles may overlap: each is redrawn on its own, the overlap twice.
// The buffers keep their capacity, so a steady frame allocates nothing.
class DamageRegion {
public:
    static constexpr int kCell = 32;
    static constexpr std::size_t kMaxRects = 24;

    // Starts over for a screen of width × height pixels, nothing marked.
    void Begin(int width, int height);
    void Mark(const SDL_Rect& rect);
    void Seal();

    void Add(SDL_Rect rect);
    bool Empty() const { return rects_.empty(); }
    std::span<const SDL_Rect> Rects() const { return rects_; }
    bool Meets(const SDL_Rect& rect) const;
    // True when some rectangle meets `rect` without holding all of it.
    bool Cuts(const SDL_Rect& rect) const;
    // Merges `rect` with every rectangle it meets, so that whichever rectangle meets it holds it whole.
    void Absorb(SDL_Rect rect);

private:
    void RemoveAt(std::size_t index);

    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> cells_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace engine
