#pragma once
// AndroidInterop: the game's way into the phone's Java layer: static members and calls on named classes,
// new objects, proxies that implement named Java interfaces, and steps run on the phone's UI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Installable.h"

namespace engine::platform {

// A Java object held by the game; only the implementation that made it looks inside.
struct JavaObject {
    virtual ~JavaObject() = default;
    std::string className;
};
using JavaRef = std::shared_ptr<JavaObject>;

// A value crossing the border, typed as Java will see it (int is Java int, std::int64_t long, the bytes
// a byte[], the ints an int[]). Calls without a result give std::monostate.
using JavaValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string,
                               std::vector<std::uint8_t>, std::vector<int>, JavaRef>;
using JavaArgs = std::vector<JavaValue>;

// Called by Java when a method of a proxied interface runs, on whatever thread Java calls it: handlers
// that touch game state hand the call to the main thread first (engine::MainThreadQueue).
using JavaProxyHandler = std::function<JavaValue(std::string_view method, const JavaArgs& args)>;

// The process's one is Current(); a phone build or a test Install()s its own (Installable).
class AndroidInterop : public Installable<AndroidInterop> {
public:
    virtual ~AndroidInterop() = default;

    // False where there is no Java layer (the desktop): every call then does nothing and gives nothing.
    virtual bool Available() const = 0;
    virtual JavaValue GetStatic(std::string_view className, std::string_view field) = 0;
    virtual JavaValue CallStatic(std::string_view className, std::string_view method,
                                 const JavaArgs& args) = 0;
    virtual JavaRef New(std::string_view className, const JavaArgs& args) = 0;
    virtual JavaValue Call(const JavaRef& object, std::string_view method, const JavaArgs& args) = 0;
    virtual JavaRef Proxy(std::string_view interfaceName, JavaProxyHandler handler) = 0;
    virtual void RunOnUiThread(std::function<void()> step) = 0;

private:
    friend class Installable<AndroidInterop>;
    // The desktop's, which Current() gives until another is installed: no Java layer.
    static std::unique_ptr<AndroidInterop> Desktop();
};

}  // namespace engine::platform
