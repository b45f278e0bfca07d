#include "engine/io/SettingsAsset.h"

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
    nlohmann::json object = nlohmann::json::parse(*text, nullptr, false);
    if (!object.is_object()) {
        Log::Warning("{}: not a JSON object; the defaults apply", asset);
        return std::nullopt;
    }
    return object;
}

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
    if (const auto* member = Member(key, &nlohmann::json::is_number_integer, "whole number"))
        value = member->get<int>();
}

void SettingsReader::Read(std::string_view key, float& value) const {
    if (const auto* member = Member(key, &nlohmann::json::is_number, "number")) value = member->get<float>();
}

void SettingsReader::Read(std::string_view key, std::string& value) const {
    if (const auto* member = Member(key, &nlohmann::json::is_string, "string"))
        value = member->get<std::string>();
}

void SettingsReader::Read(std::string_view key, std::vector<std::string>& value) const {
    const auto* member = Member(key, &nlohmann::json::is_array, "list of strings");
    if (!member) return;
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
