#pragma once
// JSON read from outside the program or from storage: one parse under size and depth caps that never
// throws, and short excerpts of values for log lines.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes;
    int maxDepth;  // of nested objects and arrays
};

// Settings assets and text tables shipped with the game: far above any of them.
inline constexpr JsonLimits kAssetJsonLimits{std::size_t{1} << 20, 32};

// A log line quotes at most this much of a value it did not write.
inline constexpr std::size_t kExcerptBytes = 80;

// The document, or nullopt with `problem` saying why: over a cap, not JSON (the parser's message), or a
// number out of range. Nothing deeper than the cap is ever built, and no exception leaves it.
std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits,
                                        std::string& problem);

// The same for a document over the size cap whose top-level members other than `keep` may be dropped: the
// dropped members are discarded as they are read, so only what the caller knows is built. The depth cap
// holds for the whole text.
std::optional<nlohmann::json> ParseJsonMembers(std::string_view text, int maxDepth,
                                               const std::initializer_list<std::string_view>& keep,
                                               std::string& problem);

// Whether the objects and arrays of the text nest deeper than `limit`, brackets inside strings aside.
bool NestsDeeperThan(std::string_view text, int limit);

// At most `maxBytes` of the text, cut at a character boundary and marked "…" when cut, bytes that are not
// UTF-8 replaced.
std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);
// The value's compact JSON text, cut the same way.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes = kExcerptBytes);

}  // namespace engine
