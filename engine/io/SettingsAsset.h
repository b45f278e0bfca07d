#pragma once
// Settings assets: the build's own settings, one JSON object per type in assets/Settings/<name>.json.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Reads the members of one settings object into fields that already hold their defaults. A missing
// member keeps its default silently; a member of the wrong type keeps it with a warning that names the
// asset and the member.
class SettingsReader {
public:
    SettingsReader(std::string asset, const nlohmann::json& object)
        : asset_(std::move(asset)), object_(object) {}

    void Read(std::string_view key, bool& value) const;
    void Read(std::string_view key, int& value) const;
    void Read(std::string_view key, float& value) const;
    void Read(std::string_view key, std::string& value) const;
    void Read(std::string_view key, std::vector<std::string>& value) const;
    // A list of objects, each read by `readOne(reader, item)`; entries that are not objects are skipped.
    template <class Item, class ReadOne>
    void ReadList(std::string_view key, std::vector<Item>& value, ReadOne readOne) const;

private:
    const nlohmann::json* Member(std::string_view key, bool (nlohmann::json::*isType)() const noexcept,
                                 std::string_view typeName) const;
    std::string asset_;
    const nlohmann::json& object_;
};

// The JSON object of a settings asset; none (logged) when it is missing, unreadable or not an object.
std::optional<nlohmann::json> LoadSettingsObject(const std::string& asset);

// The settings object named T::kAssetName ("AdSetting" reads assets/Settings/AdSetting.json), read on
// first use by T::Read(const SettingsReader&, T&) and kept for the life of the process. A missing or
// unreadable asset gives the defaults, with a warning naming the file. Main thread only.
template <class T>
class Settings {
public:
    static T& Get() {
        T*& loaded = Slot();
        if (!loaded) loaded = new T(Load());
        return *loaded;
    }
    // Tests only: read the asset again on next use.
    static void ResetForTests() {
        delete Slot();
        Slot() = nullptr;
    }

private:
    static T*& Slot() {
        static T* instance = nullptr;
        return instance;
    }
    static T Load() {
        T settings;
        const std::string asset = "Settings/" + std::string(T::kAssetName);
        if (const auto object = LoadSettingsObject(asset)) T::Read(SettingsReader(asset, *object), settings);
        return settings;
    }
};

template <class Item, class ReadOne>
void SettingsReader::ReadList(std::string_view key, std::vector<Item>& value, ReadOne readOne) const {
    const nlohmann::json* member = Member(key, &nlohmann::json::is_array, "list");
    if (!member) return;
    value.clear();
    for (const nlohmann::json& entry : *member) {
        if (!entry.is_object()) continue;
        Item item;
        readOne(SettingsReader(asset_ + "." + std::string(key), entry), item);
        value.push_back(std::move(item));
    }
}

}  // namespace engine
