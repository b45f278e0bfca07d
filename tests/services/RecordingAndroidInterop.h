#pragma once
// RecordingAndroidInterop: a Java layer that is there and only writes down the static calls made into it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/platform/AndroidInterop.h"

namespace servicestest {

struct JavaCall {
    std::string className;
    std::string method;
    engine::platform::JavaArgs args;

    // The arguments' Java types, as the Java side declares them: "String", "byte[]", "boolean" ...
    std::vector<std::string> ArgTypes() const {
        std::vector<std::string> types;
        for (const auto& arg : args)
            types.push_back(std::visit(
                [](const auto& value) -> std::string {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, bool>)
                        return "boolean";
                    else if constexpr (std::is_same_v<T, int>)
                        return "int";
                    else if constexpr (std::is_same_v<T, std::int64_t>)
                        return "long";
                    else if constexpr (std::is_same_v<T, float>)
                        return "float";
                    else if constexpr (std::is_same_v<T, double>)
                        return "double";
                    else if constexpr (std::is_same_v<T, std::string>)
                        return "String";
                    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
                        return "byte[]";
                    else if constexpr (std::is_same_v<T, engine::platform::JavaRef>)
                        return "Object";
                    else
                        return "void";
                },
                arg));
        return types;
    }
    template <class T>
    const T& Arg(std::size_t index) const {
        return std::get<T>(args.at(index));
    }
};

class RecordingAndroidInterop final : public engine::platform::AndroidInterop {
public:
    // Installs a recorder as the process's interop; `calls` (the test's) receives what it records.
    static void Install(std::vector<JavaCall>& calls, bool available = true) {
        AndroidInterop::Install(
            std::unique_ptr<AndroidInterop>(new RecordingAndroidInterop(calls, available)));
    }

    bool Available() const override { return available_; }
    engine::platform::JavaValue GetStatic(std::string_view, std::string_view) override { return {}; }
    engine::platform::JavaValue CallStatic(std::string_view className, std::string_view method,
                                           const engine::platform::JavaArgs& args) override {
        calls_.push_back({std::string(className), std::string(method), args});
        return {};
    }
    engine::platform::JavaRef New(std::string_view, const engine::platform::JavaArgs&) override {
        return nullptr;
    }
    engine::platform::JavaValue Call(const engine::platform::JavaRef&, std::string_view,
                                     const engine::platform::JavaArgs&) override {
        return {};
    }
    engine::platform::JavaRef Proxy(std::string_view, engine::platform::JavaProxyHandler) override {
        return nullptr;
    }
    void RunOnUiThread(std::function<void()> step) override { step(); }

private:
    RecordingAndroidInterop(std::vector<JavaCall>& calls, bool available)
        : calls_(calls), available_(available) {}

    std::vector<JavaCall>& calls_;
    bool available_;
};

}  // namespace servicestest
