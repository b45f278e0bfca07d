/*
 * Records calls into a pretend Java layer and plays Java's side of them. Record writes a call down
 * with its thread; Answered then gives the value for fields and method calls, while New and Proxy
 * give a fresh object. mutex_ guards the calls, answers, contract and proxies, and uiMutex_ the
 * queue and flags of the UI thread, where RunUiThread takes the steps in the order posted; no
 * method holds both. Report and Reply go the other way, to a proxy handler on a new thread or a
 * scene node on the main thread.
 */
#include "tests/engine/platform/RecordingAndroidInterop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>

#include <fmt/core.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/MainThreadQueue.h"

namespace platformtest {
namespace {

// std::visit picks the overload for the type held. The suffixes keep types apart in the text: an
// int 4 shows as 4, a 64-bit one as 4L.
std::string Describe(const JavaValue& value) {
    struct Describer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(std::int64_t number) const { return std::to_string(number) + "L"; }
        std::string operator()(float number) const { return fmt::format("{}f", number); }
        std::string operator()(double number) const { return fmt::format("{}", number); }
        std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
        std::string operator()(const std::vector<std::uint8_t>& bytes) const {
            return fmt::format("byte[{}]", bytes.size());
        }
        std::string operator()(const std::vector<int>& numbers) const {
            std::string text;
            for (const int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
            return "int[" + text + "]";
        }
        std::string operator()(const JavaRef& object) const {
            return object ? "<" + object->className + ">" : "null";
        }
    };
    return std::visit(Describer{}, value);
}

std::string Describe(const JavaArgs& args) {
    std::string text;
    // An empty text marks the first argument. This works because a description is never empty: an
    // empty string shows as two quotes, so the next argument still gets its comma.
    for (const JavaValue& arg : args) text += (text.empty() ? "" : ", ") + Describe(arg);
    return text;
}

// Names the type by what the variant holds, not by its value: a reference is "Object" whatever its
// class, even when null, and an argument with no value falls through to "void".
std::string JavaType(const JavaValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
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
            else if constexpr (std::is_same_v<T, JavaRef>)
                return "Object";
            else
                return "void";
        },
        value);
}

}  // namespace

std::string JavaCall::Text() const {
    switch (kind) {
        case Kind::GetStatic: return fmt::format("static {}.{}", className, method);
        case Kind::CallStatic: return fmt::format("callStatic {}.{}({})", className, method, Describe(args));
        case Kind::New: return fmt::format("new {}({})", className, Describe(args));
        case Kind::Call: return fmt::format("call {}.{}({})", className, method, Describe(args));
        case Kind::Proxy: return fmt::format("proxy {}", className);
    }
    return {};
}

std::vector<std::string> JavaCall::ArgTypes() const {
    std::vector<std::string> types;
    for (const JavaValue& arg : args) types.push_back(JavaType(arg));
    return types;
}

RecordingAndroidInterop& RecordingAndroidInterop::Install(std::vector<JavaCall>& calls, bool available) {
    auto* recorder = new RecordingAndroidInterop(calls, available);
    AndroidInterop::Install(std::unique_ptr<AndroidInterop>(recorder));
    return *recorder;
}

// uiThread_ has to stay the last member: members are built in the order declared, and the thread
// starts using the mutex, queue and flags at once.
RecordingAndroidInterop::RecordingAndroidInterop(std::vector<JavaCall>& calls, bool available)
    : available_(available), calls_(calls), uiThread_([this] { RunUiThread(); }) {}

// The flag is set under the lock, so the UI thread cannot miss it between its check and its sleep.
// Steps that were held run too. The join has to come before the members go, as a std::thread
// destroyed while joinable terminates the process.
RecordingAndroidInterop::~RecordingAndroidInterop() {
    {
        std::lock_guard lock(uiMutex_);
        uiHeld_ = false;
        uiStopping_ = true;
    }
    uiChanged_.notify_all();
    uiThread_.join();
}

JavaRef RecordingAndroidInterop::MakeObject(std::string className) {
    auto object = std::make_shared<engine::platform::JavaObject>();
    object->className = std::move(className);
    return object;
}

void RecordingAndroidInterop::SetAnswer(std::string className, std::string member, JavaValue value) {
    std::lock_guard lock(mutex_);
    answers_.insert_or_assign({std::move(className), std::move(member)}, std::move(value));
}

void RecordingAndroidInterop::Enforce(std::vector<JavaMethod> contract) {
    std::lock_guard lock(mutex_);
    contract_ = std::move(contract);
}

std::vector<JavaCall> RecordingAndroidInterop::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingAndroidInterop::CallTexts(std::size_t from) const {
    std::vector<std::string> texts;
    const std::vector<JavaCall> calls = Calls();
    for (std::size_t i = from; i < calls.size(); ++i) texts.push_back(calls[i].Text());
    return texts;
}

std::size_t RecordingAndroidInterop::CallCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void RecordingAndroidInterop::HoldUiThread() {
    std::lock_guard lock(uiMutex_);
    uiHeld_ = true;
}

void RecordingAndroidInterop::ReleaseUiThread() {
    {
        std::lock_guard lock(uiMutex_);
        uiHeld_ = false;
    }
    uiChanged_.notify_all();
}

void RecordingAndroidInterop::WaitForUiThread() {
    std::unique_lock lock(uiMutex_);
    ASSERT_FALSE(uiHeld_) << "waiting for a held UI thread would never end";
    // A step leaves the queue before it runs, so an empty queue alone would miss the one running.
    // Called from a step, this would never return, since uiBusy_ stays set until that step ends.
    uiChanged_.wait(lock, [this] { return uiSteps_.empty() && !uiBusy_; });
}

std::jthread RecordingAndroidInterop::Report(std::string_view interfaceName, std::string method,
                                             JavaArgs args) {
    engine::platform::JavaProxyHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = proxies_.find(interfaceName); found != proxies_.end()) handler = found->second;
    }
    if (!handler) {
        ADD_FAILURE() << "no proxy of " << interfaceName << " to call " << method << " on";
        return {};
    }
    // The thread owns its copies of all it uses. A caller that drops the returned jthread joins it
    // on the spot, which makes the call synchronous.
    return std::jthread([handler = std::move(handler), method = std::move(method), args = std::move(args)] {
        handler(method, args);
    });
}

void RecordingAndroidInterop::Reply(const JavaCall& call, std::string argument) {
    const std::size_t count = call.args.size();
    // The count is checked before subtracting, since an unsigned value would wrap below zero. With
    // (4, "Ads", "OnDone") the count is 3, so args[1] is the receiver and args[2] the callback;
    // get_if gives null for an argument that is not a string.
    const auto* receiver = count >= 2 ? std::get_if<std::string>(&call.args[count - 2]) : nullptr;
    const auto* callback = count >= 1 ? std::get_if<std::string>(&call.args[count - 1]) : nullptr;
    if (!receiver || !callback) {
        ADD_FAILURE() << call.method << " names no receiver and callback to reply to";
        return;
    }
    // The step holds copies because the call may be gone when it runs. The receiver is looked up
    // only then, in the scene that is current at that time.
    engine::MainThreadQueue::Post(
        [receiver = *receiver, callback = *callback, argument = std::move(argument)] {
            engine::Node* node = engine::Scene::Current().Find(receiver);
            if (!node)
                ADD_FAILURE() << "Java replies to \"" << receiver << "\", which is not in the scene";
            else if (!node->SendMessage(callback, argument))
                ADD_FAILURE() << "\"" << receiver << "\" does not handle " << callback;
        });
}

JavaValue RecordingAndroidInterop::GetStatic(std::string_view className, std::string_view field) {
    Record({JavaCall::Kind::GetStatic, std::string(className), std::string(field), {}, {}});
    return Answered(className, field, nullptr);
}

JavaValue RecordingAndroidInterop::CallStatic(std::string_view className, std::string_view method,
                                              const JavaArgs& args) {
    JavaCall call{JavaCall::Kind::CallStatic, std::string(className), std::string(method), args, {}};
    // Has to come before Record, which the call is moved into.
    CheckAgainstContract(call);
    Record(std::move(call));
    return Answered(className, method, nullptr);
}

JavaRef RecordingAndroidInterop::New(std::string_view className, const JavaArgs& args) {
    Record({JavaCall::Kind::New, std::string(className), {}, args, {}});
    return MakeObject(std::string(className));
}

JavaValue RecordingAndroidInterop::Call(const JavaRef& object, std::string_view method,
                                        const JavaArgs& args) {
    // A call on a null reference is recorded under the class name "null" rather than failing, and
    // an answer can be set for that name.
    const std::string className = object ? object->className : "null";
    Record({JavaCall::Kind::Call, className, std::string(method), args, {}});
    return Answered(className, method, object);
}

JavaRef RecordingAndroidInterop::Proxy(std::string_view interfaceName,
                                       engine::platform::JavaProxyHandler handler) {
    // Record locks mutex_ itself and std::mutex is not recursive, so the lock below may only be
    // taken afterwards.
    Record({JavaCall::Kind::Proxy, std::string(interfaceName), {}, {}, {}});
    std::lock_guard lock(mutex_);
    proxies_.insert_or_assign(std::string(interfaceName), std::move(handler));
    return MakeObject(std::string(interfaceName));
}

void RecordingAndroidInterop::RunOnUiThread(std::function<void()> step) {
    {
        std::lock_guard lock(uiMutex_);
        uiSteps_.push_back(std::move(step));
    }
    // The UI thread and WaitForUiThread sleep on the same condition variable; notify_one could
    // wake only the waiter that still has to wait.
    uiChanged_.notify_all();
}

void RecordingAndroidInterop::Record(JavaCall call) {
    // Read here, so Record has to run on the thread that made the call.
    call.thread = std::this_thread::get_id();
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// A class that the contract does not name passes unchecked. For a named class, the first entry
// with the method's name decides; leaving the loop with classInContract set means that the class
// is listed but the method is not.
void RecordingAndroidInterop::CheckAgainstContract(const JavaCall& call) const {
    std::lock_guard lock(mutex_);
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

JavaValue RecordingAndroidInterop::Answered(std::string_view className, std::string_view member,
                                            const JavaRef& self) const {
    {
        std::lock_guard lock(mutex_);
        const auto found = answers_.find({std::string(className), std::string(member)});
        // The value is copied while the lock is held. An answer that was set goes before the
        // builder rule, and static calls pass no self, so that rule is for Call alone.
        if (found != answers_.end()) return found->second;
    }
    if (self && className.ends_with("$Builder")) return self;  // builders give themselves
    return {};
}

void RecordingAndroidInterop::RunUiThread() {
    std::unique_lock lock(uiMutex_);
    while (true) {
        uiChanged_.wait(lock, [this] { return uiStopping_ || (!uiHeld_ && !uiSteps_.empty()); });
        if (uiSteps_.empty()) return;  // stopping, with every step run
        std::function<void()> step = std::move(uiSteps_.front());
        uiSteps_.pop_front();
        uiBusy_ = true;
        // Unlocked, so the step can itself post or hold steps without a deadlock, and other
        // threads can post while it runs.
        lock.unlock();
        step();
        lock.lock();
        uiBusy_ = false;
        uiChanged_.notify_all();
    }
}

}  // namespace platformtest
