#include "engine/ui/DamageRegion.h"

#include <cstdint>
#include <limits>

namespace engine {
namespace {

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
    return Area(Union(a, b)) - Area(a) - Area(b);
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

void DamageRegion::Add(SDL_Rect rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Merging grows the rectangle, which may make it worth merging with one passed over before.
    for (int i = 0; i < count_;) {
        if (Contains(rects_[i], rect)) return;
        if (Waste(rects_[i], rect) <= 0) {
            rect = Union(rects_[i], rect);
            RemoveAt(i);
            i = 0;
        } else {
            ++i;
        }
    }
    rects_[count_++] = rect;
    if (count_ <= kMaxRects) return;
    int bestA = 0, bestB = 1;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (int a = 0; a < count_; ++a)
        for (int b = a + 1; b < count_; ++b)
            if (const std::int64_t waste = Waste(rects_[a], rects_[b]); waste < least) {
                least = waste;
                bestA = a;
                bestB = b;
            }
    const SDL_Rect merged = Union(rects_[bestA], rects_[bestB]);
    RemoveAt(bestB);
    RemoveAt(bestA);
    Add(merged);
}

bool DamageRegion::Meets(const SDL_Rect& rect) const {
    for (int i = 0; i < count_; ++i)
        if (SDL_HasIntersection(&rects_[i], &rect)) return true;
    return false;
}

bool DamageRegion::Cuts(const SDL_Rect& rect) const {
    for (int i = 0; i < count_; ++i)
        if (SDL_HasIntersection(&rects_[i], &rect) && !Contains(rects_[i], rect)) return true;
    return false;
}

void DamageRegion::Absorb(SDL_Rect rect) {
    for (int i = 0; i < count_;) {
        if (SDL_HasIntersection(&rects_[i], &rect)) {
            rect = Union(rects_[i], rect);
            RemoveAt(i);
        } else {
            ++i;
        }
    }
    Add(rect);
}

void DamageRegion::RemoveAt(int index) {
    rects_[index] = rects_[--count_];
}

}  // namespace engine
