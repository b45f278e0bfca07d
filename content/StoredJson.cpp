/*
 * Reads and writes the JSON kept in preference entries. The parse functions pass the header's caps
 * to the engine parser; when one gives nullopt, the caller can keep the raw text under a backup
 * name before it writes the entry anew.
 */
#include "content/StoredJson.h"

#include <chrono>
#include <cstdint>
#include <limits>

#include <fmt/chrono.h>
#include <fmt/core.h>

#include "engine/io/JsonText.h"
#include "engine/io/Prefs.h"

std::optional<nlohmann::json> ParseStoredJson(std::string_view text, std::string& problem) {
    return engine::ParseJson(text, {kMaxStoredJsonBytes, kMaxStoredJsonDepth}, problem);
}

std::optional<nlohmann::json> ParseStoredMembers(std::string_view text,
                                                 const std::initializer_list<std::string_view>& members,
                                                 std::string& problem) {
    return engine::ParseJsonMembers(text, kMaxStoredJsonDepth, members, problem);
}

std::string SetAsideUnreadable(std::string_view key, std::string_view text) {
    const std::tm local =
        fmt::localtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    const std::string stem = fmt::format("{}.unreadable-{:%Y%m%d-%H%M%S}", key, local);
    engine::PreferenceStore& prefs = engine::Prefs();
    std::string entry = stem;
    // Stops at the first free name, so a second copy within the same second gets "-2" and no
    // earlier backup is overwritten.
    for (int counter = 2; prefs.HasKey(entry); ++counter) entry = fmt::format("{}-{}", stem, counter);
    prefs.SetString(entry, text);
    return entry;
}

bool IsInt32(const nlohmann::json& value) {
    // Unsigned values are tested first: read as int64, 18446744073709551615 would turn into -1 and
    // pass the range check below.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
}

std::string CompactJson(const nlohmann::ordered_json& document) {
    // Indent -1 keeps everything on one line; the default error handler would throw on invalid
    // UTF-8.
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
