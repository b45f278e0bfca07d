/*
 * Supplies the AndroidInterop used where there is no Java: it reports itself unavailable and
 * answers each call with an empty value or a null reference.
 */
#include "engine/platform/AndroidInterop.h"

namespace engine::platform {
namespace {

// The desktop has no Java layer.
class NoJavaLayer final : public AndroidInterop {
public:
    bool Available() const override { return false; }
    JavaValue GetStatic(std::string_view, std::string_view) override { return {}; }
    JavaValue CallStatic(std::string_view, std::string_view, const JavaArgs&) override { return {}; }
    JavaRef New(std::string_view, const JavaArgs&) override { return nullptr; }
    JavaValue Call(const JavaRef&, std::string_view, const JavaArgs&) override { return {}; }
    JavaRef Proxy(std::string_view, JavaProxyHandler) override { return nullptr; }
    // The step is dropped without being run, so a caller must not wait for its effect.
    void RunOnUiThread(std::function<void()>) override {}
};

}  // namespace

// Builds a new object on each call and hands its ownership to the caller.
std::unique_ptr<AndroidInterop> AndroidInterop::Desktop() {
    return std::make_unique<NoJavaLayer>();
}

}  // namespace engine::platform
