#pragma once
// MobileNativeFixture: the game's scene with a fresh native bridge, over a recording desktop and, once a
// test asks for it, a recording Java layer that holds every call to the bridge's contract.

#include <string>
#include <vector>

#include "engine/io/SettingsAsset.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/SystemServices.h"
#include "services/BuildSettings.h"
#include "services/MobileNative.h"
#include "services/UpgradeTest.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/engine/platform/RecordingSystemServices.h"
#include "tests/services/MobileNativeContract.h"
#include "tests/support/GameTest.h"

namespace servicestest {

class MobileNativeFixture : public gametest::GameTest {
protected:
    static constexpr const char* kBridge = "com.korvalen.mobilenative.MobileNative";

    MobileNativeFixture() {
        Forget();
        platformtest::RecordingSystemServices::Install(desktop);
        platformtest::RecordingAndroidInterop::Install(calls, false);
    }
    ~MobileNativeFixture() override {
        engine::platform::AndroidInterop::Install(nullptr);
        engine::platform::SystemServices::Install(nullptr);
        Forget();
    }

    // From here on the Java layer is there.
    platformtest::RecordingAndroidInterop& OnAndroid() {
        auto& java = platformtest::RecordingAndroidInterop::Install(calls);
        java.Enforce(MobileNativeContract());
        return java;
    }

    std::vector<const platformtest::JavaCall*> CallsOf(const std::string& method) const {
        std::vector<const platformtest::JavaCall*> found;
        for (const platformtest::JavaCall& call : calls)
            if (call.method == method) found.push_back(&call);
        return found;
    }

    std::vector<platformtest::JavaCall> calls;
    platformtest::FakeDesktop desktop;

private:
    static void Forget() {
        MobileNative::ResetForTests();
        MobileNative::debugLog = false;
        StoreListing::UseStoreListing({});
        engine::Settings<BuildSettings>::ResetForTests();
    }
};

}  // namespace servicestest
