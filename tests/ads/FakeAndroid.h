#pragma once
// FakeAndroid: a Java layer for tests: it records every call, answers the Toutiao SDK's set-up, runs
// UI-thread steps on a UI thread of its own and calls listener proxies from threads of their own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/AndroidInterop.h"

namespace fakeandroid {

using engine::platform::JavaArgs;
using engine::platform::JavaRef;
using engine::platform::JavaValue;

// One call into the Java layer, as text, e.g.
//     call com.bytedance.sdk.openadsdk.AdSlot$Builder.setImageAcceptedSize(1280, 720)
// Kinds: "static" (GetStatic), "callStatic", "new", "call", "proxy". Values show as 4, false, "text",
// <class of the object>, null (no value).
struct JavaCall {
    std::string text;
    std::thread::id thread;
};

// Every method may be called from any thread.
class FakeAndroid final : public engine::platform::AndroidInterop {
public:
    // What a static member, static call or call answers; it gets the receiver (none for statics).
    using Answer = std::function<JavaValue(const JavaRef& self)>;

    // Answers the Toutiao SDK's set-up (constants, builders that give themselves, the configuration,
    // manager, loader and slot) and the two calls around it: the current activity and the app name.
    FakeAndroid();
    // Finishes the UI thread's steps first.
    ~FakeAndroid() override;

    bool Available() const override { return true; }
    JavaValue GetStatic(std::string_view className, std::string_view field) override;
    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override;
    JavaRef New(std::string_view className, const JavaArgs& args) override;
    JavaValue Call(const JavaRef& object, std::string_view method, const JavaArgs& args) override;
    JavaRef Proxy(std::string_view interfaceName, engine::platform::JavaProxyHandler handler) override;
    void RunOnUiThread(std::function<void()> step) override;

    // Replaces the answer of `member` of `className` (the class of the receiver for calls).
    void SetAnswer(std::string className, std::string member, Answer answer);
    static JavaRef MakeObject(std::string className);

    std::vector<JavaCall> Calls() const;
    // The calls' texts from the index-th call on.
    std::vector<std::string> CallTexts(std::size_t from = 0) const;
    std::size_t CallCount() const;

    // While held, UI-thread steps queue up without running.
    void HoldUiThread();
    void ReleaseUiThread();
    // Returns once every step posted so far has run. Not while held.
    void WaitForUiThread();
    std::thread::id UiThreadId() const { return uiThread_.get_id(); }

    // Calls method of the newest proxy of that interface on a thread of its own, as the SDK does; the
    // call has ended once the returned thread is joined (at the latest when it goes away).
    std::jthread Report(std::string_view interfaceName, std::string method, JavaArgs args = {});

    const JavaRef activity = MakeObject("com.korvalen.tallyfern.GameActivity");

private:
    void Record(std::string text);
    JavaValue Answered(std::string_view className, std::string_view member, const JavaRef& self);
    void RunUiThread();

    mutable std::mutex mutex_;  // guards everything below but the UI thread's own state
    std::map<std::pair<std::string, std::string>, Answer> answers_;
    std::vector<JavaCall> calls_;
    std::map<std::string, engine::platform::JavaProxyHandler, std::less<>> proxies_;

    std::mutex uiMutex_;
    std::condition_variable uiChanged_;
    std::deque<std::function<void()>> uiSteps_;
    bool uiHeld_ = false;
    bool uiBusy_ = false;
    bool uiStopping_ = false;
    std::thread uiThread_;
};

}  // namespace fakeandroid
