#pragma once
// RecordingAndroidInterop: a Java layer that is there and only writes down the static calls made into it,
// gives the answers a test sets, checks calls against a contract, and answers the way Java answers.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AndroidInterop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/MainThreadQueue.h"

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
                    else if constexpr (std::is_same_v<T, std::vector<int>>)
                        return "int[]";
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

// A static method as its Java class declares it: the argument types as JavaCall::ArgTypes names them.
struct JavaMethod {
    std::string className;
    std::string method;
    std::vector<std::string> argTypes;
};

class RecordingAndroidInterop final : public engine::platform::AndroidInterop {
public:
    // Installs a recorder as the process's interop; `calls` (the test's) receives what it records. The
    // recorder stays usable until another interop is installed.
    static RecordingAndroidInterop& Install(std::vector<JavaCall>& calls, bool available = true) {
        auto* recorder = new RecordingAndroidInterop(calls, available);
        AndroidInterop::Install(std::unique_ptr<AndroidInterop>(recorder));
        return *recorder;
    }

    // What a static method gives from now on; nothing until it is set.
    void SetAnswer(const std::string& className, const std::string& method,
                   engine::platform::JavaValue value) {
        answers_[{className, method}] = std::move(value);
    }

    // From now on every static call on a class of the contract must be one of its methods with exactly
    // its argument types; any other call fails the test, naming it.
    void Enforce(std::vector<JavaMethod> contract) { contract_ = std::move(contract); }

    // Java's answer to a call that named a receiver and a callback as its last two arguments: the callback
    // with `argument`, sent to the scene object of that name on the main thread (next frame), as the
    // engine delivers Java's messages.
    static void Reply(const JavaCall& call, std::string argument) {
        const std::size_t count = call.args.size();
        const auto* receiver = count >= 2 ? std::get_if<std::string>(&call.args[count - 2]) : nullptr;
        const auto* callback = count >= 1 ? std::get_if<std::string>(&call.args[count - 1]) : nullptr;
        if (!receiver || !callback) {
            ADD_FAILURE() << call.method << " names no receiver and callback to reply to";
            return;
        }
        engine::MainThreadQueue::Post(
            [receiver = *receiver, callback = *callback, argument = std::move(argument)] {
                engine::Node* node = engine::Scene::Current().Find(receiver);
                if (!node)
                    ADD_FAILURE() << "Java replies to \"" << receiver << "\", which is not in the scene";
                else if (!node->SendMessage(callback, argument))
                    ADD_FAILURE() << "\"" << receiver << "\" does not handle " << callback;
            });
    }

    bool Available() const override { return available_; }
    engine::platform::JavaValue GetStatic(std::string_view, std::string_view) override { return {}; }
    engine::platform::JavaValue CallStatic(std::string_view className, std::string_view method,
                                           const engine::platform::JavaArgs& args) override {
        calls_.push_back({std::string(className), std::string(method), args});
        CheckAgainstContract(calls_.back());
        const auto answer = answers_.find({std::string(className), std::string(method)});
        return answer == answers_.end() ? engine::platform::JavaValue{} : answer->second;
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

    void CheckAgainstContract(const JavaCall& call) const {
        bool classInContract = false;
        for (const JavaMethod& declared : contract_) {
            if (declared.className != call.className) continue;
            classInContract = true;
            if (declared.method == call.method) {
                EXPECT_EQ(call.ArgTypes(), declared.argTypes) << "the argument types of " << call.method;
                return;
            }
        }
        if (classInContract) ADD_FAILURE() << call.className << " declares no method " << call.method;
    }

    std::vector<JavaCall>& calls_;
    bool available_;
    std::vector<JavaMethod> contract_;
    std::map<std::pair<std::string, std::string>, engine::platform::JavaValue> answers_;
};

}  // namespace servicestest
