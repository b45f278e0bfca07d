#pragma once
// The native bridge's calls into its Java class, with the checks on what comes back. Inside services only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AndroidInterop.h"

namespace mobilenative::java {

// Whether the Java class is there to call (the phone), rather than nothing (the desktop).
bool Available();

// A static method of MobileNative::kClassName. The typed calls give nothing, after a warning naming the
// method and the type it should have given, when Java answers with anything else.
void Call(std::string_view method, const engine::platform::JavaArgs& args);
std::optional<std::string> CallForString(std::string_view method, const engine::platform::JavaArgs& args);
std::optional<int> CallForInt(std::string_view method, const engine::platform::JavaArgs& args);
std::optional<bool> CallForBool(std::string_view method, const engine::platform::JavaArgs& args);

}  // namespace mobilenative::java
