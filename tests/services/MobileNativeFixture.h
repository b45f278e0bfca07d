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
#include "tests/services/MobileNativeContract.h"
#include "tests/services/RecordingAndroidInterop.h"
#include "tests/services/RecordingSystemServices.h"
#include "tests/support/GameTest.h"

namespace servicestest {

class MobileNativeFixture : public gametest::GameTest {
protected:
    static constexpr const char* kBridge = "com.korvalen.mobilenative.MobileNative";

    MobileNativeFixture() {
        Forget();
        RecordingSystemServices::Install(desktop);
        RecordingAndroidInterop::Install(calls, false);
    }
    ~MobileNativeFixture() override {
        engine::platform::AndroidInterop::Install(nullptr);
        engine::platform::SystemServices::Install(nullptr);
        Forget();
    }

    // From here on the Java layer is there.
    RecordingAndroidInterop& OnAndroid() {
        RecordingAndroidInterop& java = RecordingAndroidInterop::Install(calls);
        java.Enforce(MobileNativeContract());
        return java;
    }

    std::vector<const JavaCall*> CallsOf(const std::string& method) const {
        std::vector<const JavaCall*> found;
        for (const JavaCall& call : calls)
            if (call.method == method) found.push_back(&call);
        return found;
    }

    std::vector<JavaCall> calls;
    FakeDesktop desktop;

private:
    static void Forget() {
        MobileNative::ResetForTests();
        MobileNative::debugLog = false;
        StoreListing::UseStoreListing({});
        engine::Settings<BuildSettings>::ResetForTests();
    }
};

}  // namespace servicestest
