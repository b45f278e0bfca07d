/*
 * Reduces a frame's changes to a short list of screen rectangles. Begin sizes the grid and must
 * come before Mark, which clips to that size and sets cells. Seal then scans the grid once and
 * fills the list, which Add and Absorb change directly, without touching the cells. Seal leaves
 * the cells set, so a second call before the next Begin would list the same marks again.
 */
#include "engine/ui/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Widened before multiplying, since 50000 × 50000 already overflows a 32-bit int.
std::int64_t Area(const SDL_Rect& rect) {
    return static_cast<std::int64_t>(rect.w) * rect.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// What a union of the two costs over drawing both apart (their overlap counted twice): <= 0 pays.
std::int64_t Waste(const SDL_Rect& a, const SDL_Rect& b) {
    // Two 10 × 10 squares side by side give 200 - 100 - 100 = 0; overlapping by half they give 150
    // - 200 = -50.
    return Area(Union(a, b)) - Area(a) - Area(b);
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

void DamageRegion::Begin(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounded up so a partial cell at the edge counts: a width of 100 gives 131 / 32 = 4 columns.
    columns_ = (width_ + kCell - 1) / kCell;
    rows_ = (height_ + kCell - 1) / kCell;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    rects_.clear();
}

void DamageRegion::Mark(const SDL_Rect& rect) {
    const int left = std::max(0, rect.x), top = std::max(0, rect.y);
    const int right = std::min(width_, rect.x + rect.w), bottom = std::min(height_, rect.y + rect.h);
    if (left >= right || top >= bottom) return;
    // The last cell is taken from the last pixel inside, as right and bottom are exclusive: a
    // right edge of 64 ends in column 63 / 32 = 1, not 2.
    for (int row = top / kCell; row <= (bottom - 1) / kCell; ++row)
        std::fill_n(cells_.begin() + row * columns_ + left / kCell, (right - 1) / kCell - left / kCell + 1,
                    1);
}

void DamageRegion::Seal() {
    for (int row = 0; row < rows_; ++row) {
        const std::uint8_t* cells = cells_.data() + static_cast<std::size_t>(row) * columns_;
        for (int column = 0; column < columns_;) {
            if (!cells[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && cells[column]) ++column;
            // Cut at the screen's edge: on a width of 100, a run of column 3 alone starts at 96
            // and is 4 pixels wide.
            SDL_Rect run{first * kCell, row * kCell, std::min(width_, column * kCell) - first * kCell,
                         std::min(height_, (row + 1) * kCell) - row * kCell};
            // On top of a rectangle ending on the row above that it overlaps, when one rectangle holding
            // both wastes no more than the run's own area.
            const auto above = std::find_if(rects_.begin(), rects_.end(), [&](const SDL_Rect& rect) {
                return rect.y + rect.h == run.y && rect.x < run.x + run.w && run.x < rect.x + rect.w &&
                       Waste(rect, run) <= Area(run);
            });
            // A stacked rectangle now ends at this row's bottom, so it can take a run from the
            // next row but no other from this one.
            if (above != rects_.end())
                *above = Union(*above, run);
            else
                rects_.push_back(run);
        }
    }
    // Too many: merged first with their neighbours in the list (listed by their tops, so near each other on
    // the screen), then by the least waste.
    const auto mergeAt = [&](std::size_t a, std::size_t b) {
        rects_[a] = Union(rects_[a], rects_[b]);
        // Erased in place, not by RemoveAt, because the first loop below relies on the list's
        // order. As b is above a, index a stays valid.
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
    };
    // Compares neighbours only, which keeps a long list cheap; the search over all pairs below
    // then starts from 96 rectangles at most.
    while (rects_.size() > 4 * kMaxRects) {
        std::size_t best = 0;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i + 1 < rects_.size(); ++i)
            if (const std::int64_t waste = Waste(rects_[i], rects_[i + 1]); waste < least) {
                least = waste;
                best = i;
            }
        mergeAt(best, best + 1);
    }
    while (rects_.size() > kMaxRects) {
        std::size_t bestA = 0, bestB = 1;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t a = 0; a < rects_.size(); ++a)
            for (std::size_t b = a + 1; b < rects_.size(); ++b)
                if (const std::int64_t waste = Waste(rects_[a], rects_[b]); waste < least) {
                    least = waste;
                    bestA = a;
                    bestB = b;
                }
        mergeAt(bestA, bestB);
    }
}

// Unlike Seal, this does not enforce kMaxRects, so the list can grow past it.
void DamageRegion::Add(SDL_Rect rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Merging grows the rectangle, which may make it worth merging with one passed over before.
    for (std::size_t i = 0; i < rects_.size();) {
        if (Contains(rects_[i], rect)) return;
        if (Waste(rects_[i], rect) <= 0) {
            rect = Union(rects_[i], rect);
            // Each merge takes one rectangle off the list, so restarting from 0 must end.
            RemoveAt(i);
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(rect);
}

bool DamageRegion::Meets(const SDL_Rect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const SDL_Rect& mine) { return SDL_HasIntersection(&mine, &rect); });
}

// Judged one rectangle at a time: two that cover `rect` only between them both cut it.
bool DamageRegion::Cuts(const SDL_Rect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const SDL_Rect& mine) {
        return SDL_HasIntersection(&mine, &rect) && !Contains(mine, rect);
    });
}

// One pass is enough: a rectangle passed over does not meet the `rect` given, even if it meets the
// grown one.
void DamageRegion::Absorb(SDL_Rect rect) {
    for (std::size_t i = 0; i < rects_.size();) {
        if (SDL_HasIntersection(&rects_[i], &rect)) {
            rect = Union(rects_[i], rect);
            RemoveAt(i);
        } else {
            ++i;
        }
    }
    Add(rect);
}

// Fills the gap with the last rectangle, so order is lost and callers must look at the same index
// again.
void DamageRegion::RemoveAt(std::size_t index) {
    rects_[index] = rects_.back();
    rects_.pop_back();
}

}  // namespace engine
