#pragma once
// MediationTest: the fixture of the tests that start the mediation: the shipped ad settings, a fresh
// AdBridge, and a recording Unity Ads plug-in in place of the desktop's test network.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdBridgeBase.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "tests/support/GameTest.h"

namespace adstest {

using Journal = std::vector<std::string>;

// Answers as the test sets it and writes every call that changes something to `calls`:
// "Initialize <game id> test|live", "Show <placement>[ with result]" (the default placement is "default").
class RecordingUnityAds final : public engine::platform::UnityAdsPlugin {
public:
    bool supported = true;
    bool initialized = false;
    bool defaultReady = true;
    std::set<std::string, std::less<>> readyPlacements;
    Journal calls;
    ResultCallback onResult;  // of the last show that had one

    bool IsSupported() const override { return supported; }
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady() const override { return defaultReady; }
    bool IsReady(std::string_view placementId) const override {
        return readyPlacements.contains(placementId);
    }
    void Show() override { calls.push_back("Show default"); }
    void Show(ResultCallback callback) override { Show("default", std::move(callback)); }
    void Show(std::string_view placementId, ResultCallback callback) override;

    // What the network reports for the last show.
    void Report(ShowResult result) const { onResult(result); }
};

class MediationTest : public gametest::GameTest {
protected:
    MediationTest();
    ~MediationTest() override;

    // Starts the mediation with this bridge list and runs until its bridges have all started.
    void StartMediation(const std::string& bridgeNames);
    // The type names of the live bridges, in mediation order.
    std::vector<std::string_view> BridgeTypes() const;
    // A completion that writes `line` to the journal.
    AdBridgeBase::Completion Note(std::string line);

    RecordingUnityAds& unity;
    // The mediation's events ("onShowAd <event> <data>", "onAdComplete ...") and the notes, in order.
    Journal journal;
};

}  // namespace adstest
