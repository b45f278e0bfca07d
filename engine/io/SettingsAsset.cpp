/*
 * Loads a settings asset as a JSON object and copies its members into fields that already hold
 * defaults. LoadSettingsObject gives up with a warning at the first of three checks that fails:
 * text found, JSON parsed, top level an object. Each Read overload then asks Member for a value of
 * the right type and assigns only after its own checks pass, so a refused member leaves the field
 * as it was.
 */
#include "engine/io/SettingsAsset.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace engine {

std::optional<nlohmann::json> LoadSettingsObject(const std::string& asset) {
    const std::optional<std::string> text = Resources::LoadText(asset);
    if (!text) {
        Log::Warning("{}: no such settings asset under {}; the defaults apply", asset,
                     Resources::Root().string());
        return std::nullopt;
    }
    std::string problem;
    std::optional<nlohmann::json> object = ParseJson(*text, kAssetJsonLimits, problem);
    if (!object) {
        Log::Warning("{}: cannot be read ({}); the defaults apply", asset, problem);
        return std::nullopt;
    }
    // Valid JSON may also be a list or a bare number, which has no members for SettingsReader to
    // look up by key.
    if (!object->is_object()) {
        Log::Warning("{}: not a JSON object; the defaults apply", asset);
        return std::nullopt;
    }
    return object;
}

// Returns null both for an absent key and for a wrong type, so a caller needs one test to keep its
// default. The pointer leads into object_ and is valid only while that JSON value lives.
const nlohmann::json* SettingsReader::Member(std::string_view key,
                                             bool (nlohmann::json::*isType)() const noexcept,
                                             std::string_view typeName) const {
    const auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    if (!((*it).*isType)()) {
        Log::Warning("{}: \"{}\" should be a {}; the default is kept", asset_, key, typeName);
        return nullptr;
    }
    return &*it;
}

void SettingsReader::Read(std::string_view key, bool& value) const {
    if (const auto* member = Member(key, &nlohmann::json::is_boolean, "boolean")) value = member->get<bool>();
}

void SettingsReader::Read(std::string_view key, int& value) const {
    // True for signed and unsigned storage, but not for a number written with a fraction: 3.0 is
    // refused as the wrong type.
    const auto* member = Member(key, &nlohmann::json::is_number_integer, "whole number");
    if (!member) return;
    // Through 64 bits, so a number too large for an int is refused instead of wrapped.
    const bool fits =
        member->is_number_unsigned()
            ? member->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : member->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  member->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits)
        value = member->get<int>();
    else
        Log::Warning("{}: \"{}\" is {}, out of range; the default is kept", asset_, key,
                     JsonExcerpt(*member));
}

void SettingsReader::Read(std::string_view key, float& value) const {
    const auto* member = Member(key, &nlohmann::json::is_number, "number");
    if (!member) return;
    const double number = member->get<double>();
    // Compared as a double before narrowing: 1e39 parses, but exceeds the largest float (about
    // 3.4e38) and is refused.
    if (std::abs(number) <= std::numeric_limits<float>::max())
        value = static_cast<float>(number);
    else
        Log::Warning("{}: \"{}\" is {}, out of range; the default is kept", asset_, key,
                     JsonExcerpt(*member));
}

void SettingsReader::Read(std::string_view key, std::string& value) const {
    if (const auto* member = Member(key, &nlohmann::json::is_string, "string"))
        value = member->get<std::string>();
}

void SettingsReader::Read(std::string_view key, std::vector<std::string>& value) const {
    const auto* member = Member(key, &nlohmann::json::is_array, "list of strings");
    if (!member) return;
    // Collected aside, so [\"a\", 1] leaves the default whole instead of half replaced. An empty
    // list is accepted and replaces the default.
    std::vector<std::string> strings;
    for (const nlohmann::json& entry : *member) {
        if (!entry.is_string()) {
            Log::Warning("{}: \"{}\" should hold only strings; the default is kept", asset_, key);
            return;
        }
        strings.push_back(entry.get<std::string>());
    }
    value = std::move(strings);
}

}  // namespace engine
