/*
 * Surrounds each test with a clean mediation: it installs the recording plug-in, resets the
 * settings and AdBridge, and collects the mediation's events and the tests' notes in one journal.
 */
#include "tests/ads/MediationTest.h"

#include <utility>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"

namespace adstest {

MediationTest::MediationTest() : unity(platformtest::RecordingUnityAds::Install()) {
    engine::Settings<AdSetting>::ResetForTests();
    AdBridge::ResetForTests();
    AdBridge::onShowAd.Add([this](const std::string& event, const std::string& data) {
        journal.push_back("onShowAd " + event + " " + data);
    });
    AdBridge::onAdComplete.Add([this](const std::string& event, const std::string& data) {
        journal.push_back("onAdComplete " + event + " " + data);
    });
}

MediationTest::~MediationTest() {
    AdBridge::ResetForTests();
    engine::Settings<AdSetting>::ResetForTests();
    // Comes after the AdBridge reset and takes the recording plug-in out again, so the next
    // fixture does not inherit it.
    engine::platform::UnityAdsPlugin::Install(nullptr);
}

void MediationTest::StartMediation(const std::string& bridgeNames) {
    AdBridge::Instance().init(bridgeNames);
    Run(1);
}

std::vector<std::string_view> MediationTest::BridgeTypes() const {
    std::vector<std::string_view> types;
    // An entry can be empty when its bridge is gone, so it is tested before use.
    for (const auto& bridge : AdBridge::bridges)
        if (bridge) types.push_back(bridge->TypeName());
    return types;
}

AdBridgeBase::Completion MediationTest::Note(std::string line) {
    return [this, line = std::move(line)] { journal.push_back(line); };
}

}  // namespace adstest
