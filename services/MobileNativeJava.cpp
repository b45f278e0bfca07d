/*
 * Calls static methods of the bridge's Java class and turns their variant results into typed
 * optionals. The typed calls share CallFor, which does the checking, while Call drops whatever
 * comes back.
 */
#include "services/MobileNativeJava.h"

#include <variant>

#include "engine/io/Log.h"
#include "services/MobileNative.h"

namespace mobilenative::java {
namespace {

using engine::platform::AndroidInterop;
using engine::platform::JavaArgs;

// Nothing is converted: a result holding an int makes CallFor<bool> warn and return nullopt. T
// must be one of JavaValue's alternatives, or std::get_if does not compile; javaType is only
// wording for the warning.
template <class T>
std::optional<T> CallFor(std::string_view method, const JavaArgs& args, std::string_view javaType) {
    const engine::platform::JavaValue result =
        AndroidInterop::Current().CallStatic(MobileNative::kClassName, method, args);
    if (const T* value = std::get_if<T>(&result)) return *value;
    engine::Log::Warning("MobileNative::{} gave no {}; taken as no answer", method, javaType);
    return std::nullopt;
}

}  // namespace

bool Available() {
    return AndroidInterop::Current().Available();
}

void Call(std::string_view method, const JavaArgs& args) {
    AndroidInterop::Current().CallStatic(MobileNative::kClassName, method, args);
}

std::optional<std::string> CallForString(std::string_view method, const JavaArgs& args) {
    return CallFor<std::string>(method, args, "String");
}

std::optional<int> CallForInt(std::string_view method, const JavaArgs& args) {
    return CallFor<int>(method, args, "int");
}

std::optional<bool> CallForBool(std::string_view method, const JavaArgs& args) {
    return CallFor<bool>(method, args, "boolean");
}

}  // namespace mobilenative::java
