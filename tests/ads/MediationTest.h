#pragma once
// MediationTest: the fixture of the tests that start the mediation: the shipped ad settings, a fresh
// AdBridge, and a recording Unity Ads plug-in in place of the desktop's test network.

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdBridgeBase.h"
#include "tests/engine/platform/RecordingUnityAds.h"
#include "tests/support/GameTest.h"

namespace adstest {

using Journal = std::vector<std::string>;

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

    platformtest::RecordingUnityAds& unity;
    // The mediation's events ("onShowAd <event> <data>", "onAdComplete ...") and the notes, in order.
    Journal journal;
};

}  // namespace adstest
