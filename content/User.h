#pragma once
// User: the player's profile in separate preference entries (gold, name) and an offline account.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/CallbackList.h"

// Main thread only. Values are read from the preference store on every access.
class User {
public:
    // "gold", 0 when absent. Writing stores it, then calls onGoldChanged.
    static std::int32_t gold();
    static void gold(std::int32_t value);
    static inline CallbackList onGoldChanged;

    // "user_name"; none when absent. Writing none removes the entry.
    static std::optional<std::string> username();
    static void username(const std::optional<std::string>& value);

    // There is no account service behind the game: never authenticated, and logging in succeeds at once.
    static bool isAuthenticated() { return false; }
    static void LogIn(const std::function<void(bool)>& callback);
    // Does nothing and never calls back.
    static void SignUp(std::string_view username, const std::function<void(bool)>& callback);
};
