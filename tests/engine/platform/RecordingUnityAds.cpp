/*
 * Out-of-line half of the recorder: it puts itself in place as the process's plug-in, writes
 * starts and shows down as text, and holds on to the last result callback for Report to answer.
 */
#include "tests/engine/platform/RecordingUnityAds.h"

#include <memory>
#include <utility>

namespace platformtest {

RecordingUnityAds& RecordingUnityAds::Install() {
    auto* recorder = new RecordingUnityAds;
    UnityAdsPlugin::Install(std::unique_ptr<UnityAdsPlugin>(recorder));
    return *recorder;
}

void RecordingUnityAds::Initialize(std::string_view gameId, bool testMode) {
    calls.push_back("Initialize " + std::string(gameId) + (testMode ? " test" : " live"));
}

void RecordingUnityAds::Show(std::string_view placementId, ResultCallback callback) {
    calls.push_back("Show " + std::string(placementId) + " with result");
    onResult = std::move(callback);
}

}  // namespace platformtest
