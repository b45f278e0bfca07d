// MobileNative's localization table: the texts of its own dialogs, by language.

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/platform/SystemServices.h"
#include "services/BuildSettings.h"
#include "services/MobileNative.h"

namespace {

constexpr std::string_view kAsset = "MobileNativeStrings";
constexpr std::string_view kFallbackLanguage = "English";

// Read on first use; an object, or null when the asset is missing or broken (logged once).
std::optional<nlohmann::json>& Table() {
    // Two kinds of emptiness matter here: no value means the asset has not been read yet, while a
    // JSON null means it was read and found unusable.
    static std::optional<nlohmann::json> table;
    return table;
}

// Each failure returns a JSON null instead of throwing, which fills Table() all the same, so later
// calls neither read the asset nor log the problem again.
nlohmann::json Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(kAsset);
    if (!text) {
        engine::Log::Warning("MobileNative::the text asset \"{}\" is missing; its texts are empty", kAsset);
        return nullptr;
    }
    std::string problem;
    std::optional<nlohmann::json> table = engine::ParseJson(*text, engine::kAssetJsonLimits, problem);
    if (!table) {
        engine::Log::Warning("MobileNative::the text asset \"{}\" is no JSON ({}); its texts are empty",
                             kAsset, problem);
        return nullptr;
    }
    if (table->is_object()) return std::move(*table);
    engine::Log::Warning("MobileNative::the text asset \"{}\" is no JSON object; its texts are empty",
                         kAsset);
    return nullptr;
}

// The sections are named as the system names languages, with simplified Chinese under "Chinese".
std::string Language() {
    return BuildSettings::IsChinese() ? "Chinese" : engine::platform::SystemServices::Current().Language();
}

}  // namespace

std::string MobileNative::GetLocalization(const std::string& key) {
    if (!Table()) Table() = Load();
    const nlohmann::json& table = *Table();
    if (!table.is_object()) return {};

    std::string language = Language();
    // The fallback is for a whole missing section only. If the language has a section that lacks
    // the key, the English text is not tried: the gap is logged and "" returned.
    if (!table.contains(language)) language = kFallbackLanguage;
    const auto section = table.find(language);
    // Reached with no section when the table lacks English too, or when the section is something
    // other than an object.
    if (section == table.end() || !section->is_object()) {
        engine::Log::Warning("MobileNative::\"{}\" has no {} section of texts; \"{}\" is empty", kAsset,
                             language, key);
        return {};
    }
    const auto text = section->find(key);
    if (text == section->end() || !text->is_string()) {
        engine::Log::Warning("MobileNative::\"{}\" has no {} text \"{}\"", kAsset, language, key);
        return {};
    }
    return text->get<std::string>();
}

void MobileNative::ForgetLocalization() {
    // Back to the unread state, so the next GetLocalization loads the asset again.
    Table().reset();
}
