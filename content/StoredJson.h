#pragma once
// Preference entries that hold JSON: bounded parsing, and keeping text that cannot be read.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Far above anything the game writes; a larger document, or one whose objects and arrays nest more than
// kMaxStoredJsonDepth levels, is refused before it is built.
inline constexpr std::size_t kMaxStoredJsonBytes = std::size_t{1} << 20;
inline constexpr int kMaxStoredJsonDepth = 32;

// The parsed document, or nullopt with `problem` saying why (not JSON, with the parser's position; too
// large; nested too deep).
std::optional<nlohmann::json> ParseStoredJson(std::string_view text, std::string& problem);

// For a document over the size cap: only its top-level `members` are built, the others dropped as they are
// read; the depth cap still holds.
std::optional<nlohmann::json> ParseStoredMembers(std::string_view text,
                                                 const std::initializer_list<std::string_view>& members,
                                                 std::string& problem);

// Copies `text` to the preference entry "<key>.unreadable-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ...
// follow when that entry exists) and returns the entry's name. Call it before `key` can be overwritten.
std::string SetAsideUnreadable(std::string_view key, std::string_view text);

// True for a JSON integer that fits in 32 bits.
bool IsInt32(const nlohmann::json& value);

// Compact text without white space; text that is not UTF-8 is replaced, never thrown about.
std::string CompactJson(const nlohmann::ordered_json& document);
