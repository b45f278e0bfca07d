/*
 * Moves the favourite counts between a map and one JSON object in the preferences. Loading goes
 * through ReadCounts, which accepts the document as a whole or reports a problem; on a problem the
 * text is set aside and an empty object is saved in its place. The callers hold the map between
 * the two calls, and their changes last only once SaveFavorites has run.
 */
#include "content/FavoriteStore.h"

#include <optional>
#include <string_view>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/PrefsKey.h"
#include "content/StoredJson.h"
#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"

namespace {

std::optional<FavoriteCounts> ReadCounts(std::string_view text, std::string& problem) {
    const std::optional<nlohmann::json> document = ParseStoredJson(text, problem);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        problem = "the document is not a JSON object";
        return std::nullopt;
    }
    FavoriteCounts counts;
    for (const auto& [name, count] : document->items()) {
        // One bad count rejects the whole document, so a partial list never replaces the stored
        // one.
        if (!IsInt32(count)) {
            problem = fmt::format("the count of \"{}\" is not a 32-bit integer", engine::Excerpt(name));
            return std::nullopt;
        }
        int value = count.get<int>();
        // Only the upper limit is applied here: a stored 9 becomes 6, while 0 or less stays in the
        // map until the next save drops it.
        if (value > kMaxFavoriteCount) {
            engine::Log::Warning(
                "ChallengeData :: favourite \"{}\" has the count {}; {} is the most it can have",
                engine::Excerpt(name), value, kMaxFavoriteCount);
            value = kMaxFavoriteCount;
        }
        counts[name] = value;
    }
    return counts;
}

}  // namespace

FavoriteCounts LoadFavorites() {
    const std::string text = engine::Prefs().GetString(PrefsKey::FAVORITE_CATEGORYS);
    if (text.empty()) return {};
    std::string problem;
    if (std::optional<FavoriteCounts> counts = ReadCounts(text, problem)) return std::move(*counts);

    const std::string backup = SetAsideUnreadable(PrefsKey::FAVORITE_CATEGORYS, text);
    engine::Log::Error(
        "ChallengeData :: '{}' cannot be read ({}); its text is kept in the preference entry '{}' "
        "and the favourites start empty",
        PrefsKey::FAVORITE_CATEGORYS, problem, backup);
    FavoriteCounts empty;
    // Replaces the unreadable text, so the next load does not set it aside again.
    SaveFavorites(empty);
    return empty;
}

void SaveFavorites(FavoriteCounts& favorites) {
    // Erases from the caller's own map, so memory and storage agree afterwards.
    std::erase_if(favorites, [](const auto& favorite) { return favorite.second <= 0; });
    // Created as an object so that an empty map is written as {} and not as null, which ReadCounts
    // would reject.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [name, count] : favorites) document[name] = count;
    engine::Prefs().SetString(PrefsKey::FAVORITE_CATEGORYS, CompactJson(document));
}
