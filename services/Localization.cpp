/*
 * Looks a text up in the player's language, then in English, and falls back to the key itself. The
 * first lookup parses the whole table into nested maps held in a static slot, which ResetForTests
 * empties. The language is asked for again at each lookup, so it does not depend on when the table
 * was loaded.
 */
#include "services/Localization.h"

#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/platform/SystemServices.h"
#include "services/BuildSettings.h"

namespace {

using Texts = std::map<std::string, std::string, std::less<>>;
using Table = std::map<std::string, Texts, std::less<>>;

constexpr std::string_view kFallbackLanguage = "English";

// Builds the table entry by entry, so one bad entry costs only itself; a file that is missing,
// unreadable or not an object gives an empty table.
Table Load() {
    using engine::Log;
    const std::string asset(Localization::kAssetName);
    const std::optional<std::string> text = engine::Resources::LoadText(asset);
    if (!text) {
        Log::Warning("{}: no such table under {}; every text shows its key", asset,
                     engine::Resources::Root().string());
        return {};
    }
    std::string problem;
    const std::optional<nlohmann::json> parsed = engine::ParseJson(*text, engine::kAssetJsonLimits, problem);
    if (!parsed) {
        Log::Warning("{}: cannot be read ({}); every text shows its key", asset, problem);
        return {};
    }
    const nlohmann::json& table = *parsed;
    if (!table.is_object()) {
        Log::Warning("{}: not a JSON object of languages; every text shows its key", asset);
        return {};
    }
    Table loaded;
    for (const auto& [language, section] : table.items()) {
        if (!section.is_object()) {
            Log::Warning("{}: \"{}\" is not an object of texts; the language is left out", asset,
                         engine::Excerpt(language));
            continue;
        }
        // This makes the language's entry even when its section holds no texts; lookups in it then
        // fall through to English key by key.
        Texts& texts = loaded[language];
        for (const auto& [key, value] : section.items()) {
            if (value.is_string())
                texts.emplace(key, value.get<std::string>());
            else
                Log::Warning("{}: \"{}\" \"{}\" is not a text; it is left out", asset,
                             engine::Excerpt(language), engine::Excerpt(key));
        }
    }
    return loaded;
}

// A null pointer means not read yet, which differs from a table that was read and came out empty.
std::unique_ptr<Table>& Loaded() {
    static std::unique_ptr<Table> table;
    return table;
}

// A failed load is kept too, as an empty table, so the asset is not read again for every text.
const Table& TheTable() {
    std::unique_ptr<Table>& table = Loaded();
    if (!table) table = std::make_unique<Table>(Load());
    return *table;
}

std::string PlayerLanguage() {
    return BuildSettings::IsChinese() ? "Chinese" : engine::platform::SystemServices::Current().Language();
}

// The pointer leads into the kept table, so it holds only until that table is dropped; Text copies
// the string at once.
const std::string* Find(const Table& table, std::string_view language, std::string_view key) {
    const auto section = table.find(language);
    if (section == table.end()) return nullptr;
    const auto text = section->second.find(key);
    return text == section->second.end() ? nullptr : &text->second;
}

}  // namespace

std::string Localization::Text(std::string_view key) {
    const Table& table = TheTable();
    const std::string language = PlayerLanguage();
    if (const std::string* text = Find(table, language, key)) return *text;
    if (const std::string* text = Find(table, kFallbackLanguage, key)) return *text;
    engine::Log::Warning("Localization :: {} has no \"{}\" text for {} nor for {}; the key is shown",
                         kAssetName, key, language, kFallbackLanguage);
    return std::string(key);
}

void Localization::ResetForTests() {
    Loaded().reset();
}
