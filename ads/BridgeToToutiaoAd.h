#pragma once
// BridgeToToutiaoAd: rewarded videos of the Toutiao Ad network, through its Android SDK.

#include <memory>
#include <string>

#include "ads/AdBridgeBase.h"
#include "engine/scene/Ref.h"

struct ToutiaoSdkState;

// On Android the bridge sets the SDK up on the phone's UI thread when it starts, asks for a video
// whenever the loading step finds none ready, and counts a shown video as completed once the SDK
// verifies its reward (whatever the verdict). Elsewhere it stays idle and never ready. The SDK reports
// on threads of its own: those reports write only the ready flag and the loaded video, both safe to read
// from the main thread, and hand the completion and their debug lines to the main thread
// (engine::MainThreadQueue), where they come a frame later.
class BridgeToToutiaoAd : public AdBridgeBase {
public:
    // The bridge that started last.
    static inline engine::Ref<BridgeToToutiaoAd> instance;

    BridgeToToutiaoAd();
    // One bridge, one SDK session: a copied AdBridge node goes without it.
    BridgeToToutiaoAd(const BridgeToToutiaoAd&) = delete;
    ~BridgeToToutiaoAd() override;

    std::string bridgeName() const override;
    bool IsRewardedVideoSupported() const override;
    // A video is loaded and cached, and has not been closed since.
    bool IsRewardedVideoReady() const override;
    // Asks the SDK for a video; does nothing until the set-up has finished.
    void RequestRewardedVideo() override;
    // Keeps onComplete for the SDK's reward verification, then shows the loaded video when one is ready.
    void DisplayRewardedVideo(Completion onComplete) override;

protected:
    void Start() override;

private:
    friend struct ToutiaoSdkState;
    // The SDK verified the reward of the video shown: run the kept completion once. Main thread.
    void CompleteShownVideo();

    std::shared_ptr<ToutiaoSdkState> sdk_;
};
