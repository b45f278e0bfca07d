/*
 * Reads and writes the player's gold and name straight through the preference store, keeping no
 * copy here.
 */
#include "content/User.h"

#include "content/PrefsKey.h"
#include "engine/io/Prefs.h"

std::int32_t User::gold() {
    return engine::Prefs().GetInt(PrefsKey::GOLD, 0);
}

void User::gold(std::int32_t value) {
    engine::Prefs().SetInt(PrefsKey::GOLD, value);
    // Invoked after the store is written, so a listener that calls gold() reads the new value.
    onGoldChanged.Invoke();
}

std::optional<std::string> User::username() {
    // Tells a missing name from a stored empty one.
    if (!engine::Prefs().HasKey(PrefsKey::USER_NAME)) return std::nullopt;
    return engine::Prefs().GetString(PrefsKey::USER_NAME);
}

void User::username(const std::optional<std::string>& value) {
    if (value) {
        engine::Prefs().SetString(PrefsKey::USER_NAME, *value);
    } else {
        engine::Prefs().DeleteKey(PrefsKey::USER_NAME);
    }
}

void User::LogIn(const std::function<void(bool)>& callback) {
    if (callback) callback(true);
}

void User::SignUp(std::string_view, const std::function<void(bool)>&) {}
