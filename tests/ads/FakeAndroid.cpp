/*
 * Stands in for the Java layer in tests. Calls are written down as text with the calling thread's
 * id; static members and method calls are then answered from a table keyed by class and member.
 * Steps for the UI thread pass through a deque that one thread empties in order, and listener
 * handlers run on a thread made for each report. mutex_ covers calls, answers and proxies,
 * uiMutex_ the deque and its flags. Neither is held while an answer, a step or a handler runs, so
 * these may call back into the fake.
 */
#include "tests/ads/FakeAndroid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <variant>

#include <fmt/core.h>

namespace fakeandroid {
namespace {

constexpr std::string_view kSdk = "com.bytedance.sdk.openadsdk.";

std::string Sdk(std::string_view name) {
    return std::string(kSdk) + std::string(name);
}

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
        // An int array shows its elements, a byte array only its length: int[4] is one element
        // with the value 4, byte[4] is four bytes.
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
    for (const JavaValue& arg : args) text += (text.empty() ? "" : ", ") + Describe(arg);
    return text;
}

FakeAndroid::Answer Gives(JavaValue value) {
    return [value](const JavaRef&) { return value; };
}

// Makes a new object on every call, where Gives hands out the same value, and so the same object,
// each time.
FakeAndroid::Answer GivesNew(std::string className) {
    return [className](const JavaRef&) { return JavaValue(FakeAndroid::MakeObject(className)); };
}

}  // namespace

FakeAndroid::FakeAndroid() {
    SetAnswer("com.korvalen.tallyfern.GameActivity", "currentActivity", Gives(activity));
    SetAnswer("com.korvalen.mobilenative.MobileNative", "getAppName", Gives(std::string("字林奇旅")));
    SetAnswer(Sdk("TTAdConstant"), "NETWORK_STATE_WIFI", Gives(4));
    SetAnswer(Sdk("TTAdConstant"), "HORIZONTAL", Gives(2));
    SetAnswer(Sdk("TTAdConfig$Builder"), "build", GivesNew(Sdk("TTAdConfig")));
    SetAnswer(Sdk("TTAdSdk"), "init", GivesNew("ToutiaoManager"));
    SetAnswer("ToutiaoManager", "getSDKVersion", Gives(std::string("4.9.0.6")));
    SetAnswer("ToutiaoManager", "createAdNative", GivesNew(Sdk("TTAdNative")));
    SetAnswer(Sdk("AdSlot$Builder"), "build", GivesNew(Sdk("AdSlot")));
    // Started last, when the answers are in place and the mutexes, deque and flags it uses have
    // been constructed.
    uiThread_ = std::thread([this] { RunUiThread(); });
}

FakeAndroid::~FakeAndroid() {
    {
        std::lock_guard lock(uiMutex_);
        uiHeld_ = false;
        // uiStopping_ ends the wait in RunUiThread whether or not steps are held, and the thread
        // returns only once the deque is empty, so the join also waits for steps still queued.
        uiStopping_ = true;
    }
    uiChanged_.notify_all();
    uiThread_.join();
}

JavaValue FakeAndroid::GetStatic(std::string_view className, std::string_view field) {
    Record(fmt::format("static {}.{}", className, field));
    return Answered(className, field, nullptr);
}

JavaValue FakeAndroid::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
    Record(fmt::format("callStatic {}.{}({})", className, method, Describe(args)));
    return Answered(className, method, nullptr);
}

// answers_ is not consulted here: creating an object works for every class, and SetAnswer cannot
// change that.
JavaRef FakeAndroid::New(std::string_view className, const JavaArgs& args) {
    Record(fmt::format("new {}({})", className, Describe(args)));
    return MakeObject(std::string(className));
}

JavaValue FakeAndroid::Call(const JavaRef& object, std::string_view method, const JavaArgs& args) {
    const std::string className = object ? object->className : "null";
    Record(fmt::format("call {}.{}({})", className, method, Describe(args)));
    return Answered(className, method, object);
}

JavaRef FakeAndroid::Proxy(std::string_view interfaceName, engine::platform::JavaProxyHandler handler) {
    // Record takes mutex_ itself, and a std::mutex must not be locked twice by one thread, so this
    // has to come before the lock.
    Record(fmt::format("proxy {}", interfaceName));
    std::lock_guard lock(mutex_);
    proxies_.insert_or_assign(std::string(interfaceName), std::move(handler));
    return MakeObject(std::string(interfaceName));
}

void FakeAndroid::RunOnUiThread(std::function<void()> step) {
    {
        std::lock_guard lock(uiMutex_);
        uiSteps_.push_back(std::move(step));
    }
    uiChanged_.notify_all();
}

void FakeAndroid::SetAnswer(std::string className, std::string member, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.insert_or_assign({std::move(className), std::move(member)}, std::move(answer));
}

JavaRef FakeAndroid::MakeObject(std::string className) {
    auto object = std::make_shared<engine::platform::JavaObject>();
    object->className = std::move(className);
    return object;
}

std::vector<JavaCall> FakeAndroid::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> FakeAndroid::CallTexts(std::size_t from) const {
    std::vector<std::string> texts;
    const std::vector<JavaCall> calls = Calls();
    for (std::size_t i = from; i < calls.size(); ++i) texts.push_back(calls[i].text);
    return texts;
}

std::size_t FakeAndroid::CallCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void FakeAndroid::HoldUiThread() {
    // A step already running goes on to its end; the hold only keeps RunUiThread from taking the
    // next one.
    std::lock_guard lock(uiMutex_);
    uiHeld_ = true;
}

void FakeAndroid::ReleaseUiThread() {
    {
        std::lock_guard lock(uiMutex_);
        uiHeld_ = false;
    }
    uiChanged_.notify_all();
}

void FakeAndroid::WaitForUiThread() {
    std::unique_lock lock(uiMutex_);
    ASSERT_FALSE(uiHeld_) << "waiting for a held UI thread would never end";
    // The deque is already empty while the last step runs, hence the check of uiBusy_ as well.
    uiChanged_.wait(lock, [this] { return uiSteps_.empty() && !uiBusy_; });
}

std::jthread FakeAndroid::Report(std::string_view interfaceName, std::string method, JavaArgs args) {
    engine::platform::JavaProxyHandler handler;
    {
        std::lock_guard lock(mutex_);
        // The handler is copied out so that it runs without mutex_: one that calls Java, as the
        // load report does with setRewardAdInteractionListener, gets into Record, which locks it.
        if (const auto found = proxies_.find(interfaceName); found != proxies_.end()) handler = found->second;
    }
    if (!handler) {
        ADD_FAILURE() << "no proxy of " << interfaceName << " to call " << method << " on";
        return {};
    }
    return std::jthread([handler = std::move(handler), method = std::move(method), args = std::move(args)] {
        handler(method, args);
    });
}

void FakeAndroid::Record(std::string text) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(text), std::this_thread::get_id()});
}

// Looks in answers_ first, then falls back to the receiver for a $Builder class, then to an empty
// value. For TTAdConfig$Builder, build has an entry and gives a TTAdConfig, while appId has none
// and gives the builder back. An entry that returns an empty value still counts as an answer, so a
// test can make a builder's build give nothing.
JavaValue FakeAndroid::Answered(std::string_view className, std::string_view member, const JavaRef& self) {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        const auto found = answers_.find({std::string(className), std::string(member)});
        if (found != answers_.end()) answer = found->second;
    }
    if (answer) return answer(self);
    if (self && className.ends_with("$Builder")) return self;  // builders give themselves
    return {};
}

void FakeAndroid::RunUiThread() {
    std::unique_lock lock(uiMutex_);
    while (true) {
        uiChanged_.wait(lock, [this] { return uiStopping_ || (!uiHeld_ && !uiSteps_.empty()); });
        if (uiSteps_.empty()) return;  // stopping, with every step run
        std::function<void()> step = std::move(uiSteps_.front());
        uiSteps_.pop_front();
        // Set under the same lock that took the step out; otherwise WaitForUiThread could see an
        // empty deque and return before the step had run.
        uiBusy_ = true;
        lock.unlock();
        step();
        lock.lock();
        uiBusy_ = false;
        // WaitForUiThread may be waiting on the same condition variable for this step to end.
        uiChanged_.notify_all();
    }
}

}  // namespace fakeandroid
