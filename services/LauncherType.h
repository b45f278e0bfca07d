#pragma once
// LauncherType: which version server a build talks to.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

// The values are fixed: they are the ones the server side knows.
enum class LauncherType { production = 0, test = 1, dev = 2, local = 3 };

// Each type by its name, as the settings asset spells it and the version check sends it.
inline constexpr std::array<std::pair<LauncherType, std::string_view>, 4> kLauncherTypeNames{{
    {LauncherType::production, "production"},
    {LauncherType::test, "test"},
    {LauncherType::dev, "dev"},
    {LauncherType::local, "local"},
}};

constexpr std::string_view LauncherTypeName(LauncherType type) {
    for (const auto& [each, name] : kLauncherTypeNames)
        if (each == type) return name;
    return "";  // not reached: every enumerator is in the table
}

constexpr std::optional<LauncherType> LauncherTypeNamed(std::string_view name) {
    for (const auto& [type, each] : kLauncherTypeNames)
        if (each == name) return type;
    return std::nullopt;
}
