#pragma once
// RecordingUnityAds: a Unity Ads plug-in that answers as the test sets it and writes down every call that
// changes something.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/UnityAdsPlugin.h"

namespace platformtest {

class RecordingUnityAds final : public engine::platform::UnityAdsPlugin {
public:
    // Installs a recorder as the process's plug-in; it stays the test's until another is installed.
    static RecordingUnityAds& Install();

    bool supported = true;
    bool initialized = false;
    bool defaultReady = true;
    std::set<std::string, std::less<>> readyPlacements;
    // "Initialize <game id> test|live", "Show <placement>[ with result]" (the default placement is
    // "default").
    std::vector<std::string> calls;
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

private:
    RecordingUnityAds() = default;
};

}  // namespace platformtest
