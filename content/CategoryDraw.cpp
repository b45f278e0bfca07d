/*
 * Picks category names at random in two steps: a weighted draw orders the favourites, then a
 * uniform draw fills up the offer.
 */
#include "content/CategoryDraw.h"

#include <algorithm>
#include <cstddef>

#include "engine/io/Random.h"

namespace {

std::size_t RandomIndex(std::size_t size) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(size)));
}

}  // namespace

std::vector<std::string> DrawForcedCategories(const FavoriteCounts& favorites, int show_count) {
    std::vector<std::string> forced;
    // Cuts off the fraction: a show_count of 1 gives 0 and forces nothing, 2 gives 1.4, so 1, and
    // the draw goes ahead.
    if (static_cast<int>(show_count * 0.7) < 1) return forced;
    std::vector<std::string> pool;
    for (const auto& [name, count] : favorites)
        pool.insert(pool.end(), static_cast<std::size_t>(std::max(count, 0)), name);
    while (!pool.empty()) {
        // A copy, since std::erase below would otherwise compare against an element of the pool it
        // is changing.
        const std::string name = pool[RandomIndex(pool.size())];
        forced.push_back(name);
        // Drops all copies of the name, so with counts A 3 and B 1, A comes first three times in
        // four, then B.
        std::erase(pool, name);
    }
    return forced;
}

std::vector<std::string> DrawOfferedCategories(std::vector<std::string> candidates,
                                               const std::vector<std::string>& forced, int show_count) {
    std::vector<std::string> offered = forced;
    for (const std::string& name : forced) {
        if (const auto candidate = std::find(candidates.begin(), candidates.end(), name);
            candidate != candidates.end())
            candidates.erase(candidate);
    }
    while (static_cast<int>(offered.size()) < show_count && !candidates.empty()) {
        const auto at = candidates.begin() + static_cast<std::ptrdiff_t>(RandomIndex(candidates.size()));
        offered.push_back(std::move(*at));
        candidates.erase(at);
    }
    return offered;
}
