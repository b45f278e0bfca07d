#pragma once
// RecordingAndroidInterop: a Java layer for tests: it writes down every call made into it, gives the
// answers a test sets, checks static calls against a contract, runs UI-thread steps on a UI thread of its
// own and calls listener proxies from threads of their own, as the phone does.

#include <condition_variable>
#include <cstddef>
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

namespace platformtest {

using engine::platform::JavaArgs;
using engine::platform::JavaRef;
using engine::platform::JavaValue;

// One call into the Java layer, on the thread that made it.
struct JavaCall {
    enum class Kind { GetStatic, CallStatic, New, Call, Proxy };

    Kind kind = Kind::CallStatic;
    std::string className;  // of the receiver for Call, the interface for Proxy
    std::string method;     // the field for GetStatic; empty for New and Proxy
    JavaArgs args;
    std::thread::id thread;

    // The call as text, e.g. "call com.bytedance.sdk.openadsdk.AdSlot$Builder.setImageAcceptedSize(1280,
    // 720)". Kinds: "static" (GetStatic), "callStatic", "new", "call", "proxy". Values show as 4, 4L, false,
    // "text", byte[3], int[1, 2], <class of the object>, null (no value).
    std::string Text() const;
    // The arguments' Java types, as the Java side declares them: "String", "byte[]", "boolean" ...
    std::vector<std::string> ArgTypes() const;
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

// Every method may be called from any thread.
class RecordingAndroidInterop final : public engine::platform::AndroidInterop {
public:
    // Installs a recorder as the process's interop, writing to `calls` (the test's: read it directly only
    // while no Java thread runs, else through Calls()). Unavailable, it stands for the desktop and still
    // records. It stays usable until another interop is installed.
    static RecordingAndroidInterop& Install(std::vector<JavaCall>& calls, bool available = true);
    // Finishes the UI thread's steps first.
    ~RecordingAndroidInterop() override;

    static JavaRef MakeObject(std::string className);

    // What `member` of `className` (the receiver's class for calls) gives from now on. Without an answer
    // a call gives null, but a builder's ("…$Builder") gives the builder, and New a fresh object.
    void SetAnswer(std::string className, std::string member, JavaValue value);
    // From now on every static call on a class of the contract must be one of its methods with exactly
    // its argument types; any other call fails the test, naming it.
    void Enforce(std::vector<JavaMethod> contract);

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

    // Calls `method` of the newest proxy of that interface on a thread of its own, as an SDK does; the
    // call has ended once the returned thread is joined (at the latest when it goes away).
    std::jthread Report(std::string_view interfaceName, std::string method, JavaArgs args = {});
    // Java's answer to a static call that named a receiver and a callback as its last two arguments: the
    // callback with `argument`, sent to the scene object of that name on the main thread (next frame), as
    // the engine delivers Java's messages.
    static void Reply(const JavaCall& call, std::string argument);

    bool Available() const override { return available_; }
    JavaValue GetStatic(std::string_view className, std::string_view field) override;
    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override;
    JavaRef New(std::string_view className, const JavaArgs& args) override;
    JavaValue Call(const JavaRef& object, std::string_view method, const JavaArgs& args) override;
    JavaRef Proxy(std::string_view interfaceName, engine::platform::JavaProxyHandler handler) override;
    void RunOnUiThread(std::function<void()> step) override;

private:
    RecordingAndroidInterop(std::vector<JavaCall>& calls, bool available);

    void Record(JavaCall call);
    void CheckAgainstContract(const JavaCall& call) const;
    JavaValue Answered(std::string_view className, std::string_view member, const JavaRef& self) const;
    void RunUiThread();

    const bool available_;
    mutable std::mutex mutex_;  // guards everything below but the UI thread's own state
    std::vector<JavaCall>& calls_;
    std::map<std::pair<std::string, std::string>, JavaValue> answers_;
    std::vector<JavaMethod> contract_;
    std::map<std::string, engine::platform::JavaProxyHandler, std::less<>> proxies_;

    std::mutex uiMutex_;
    std::condition_variable uiChanged_;
    std::deque<std::function<void()>> uiSteps_;
    bool uiHeld_ = false;
    bool uiBusy_ = false;
    bool uiStopping_ = false;
    std::thread uiThread_;
};

}  // namespace platformtest
