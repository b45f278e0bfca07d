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
    // The step is dropped, not run later, so work that must happen cannot rely on it here.
    void RunOnUiThread(std::function<void()>) override {}
};

std::unique_ptr<AndroidInterop>& Installed() {
    static std::unique_ptr<AndroidInterop> installed = std::make_unique<NoJavaLayer>();
    return installed;
}

}  // namespace

AndroidInterop& AndroidInterop::Current() {
    return *Installed();
}

void AndroidInterop::Install(std::unique_ptr<AndroidInterop> interop) {
    // The assignment destroys the previous interop, so a reference obtained from Current before
    // this call must not be used afterwards.
    Installed() = interop ? std::move(interop) : std::make_unique<NoJavaLayer>();
}

}  // namespace engine::platform
