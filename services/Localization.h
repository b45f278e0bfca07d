#pragma once
// Localization: the game's texts in the player's language, from the table assets/Localization/strings.json.

#include <string>
#include <string_view>

// The table is a JSON object from language name, as engine::platform::SystemServices names the system's
// language, to an object from text key to text; simplified Chinese, and Chinese of no named kind, go
// under "Chinese". "English" is the
// fallback. Read on first use and kept for the life of the process; a table that is missing or not such
// an object, and entries that are not texts, are logged naming the asset and left out. Main thread only.
class Localization {
public:
    static constexpr std::string_view kAssetName = "Localization/strings";

    Localization() = delete;

    // The text for `key` in the system language, else in English; else, with a warning naming the key,
    // the key itself, so a gap shows on screen rather than an empty label.
    static std::string Text(std::string_view key);

    // Tests only: read the table again on next use.
    static void ResetForTests();
};
