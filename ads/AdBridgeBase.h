#pragma once
// AdBridgeBase: one ad network behind the mediation layer; the base supports no kind of advert.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

// A bridge lives on the AdBridge scene object and overrides bridgeName and the operations of the kinds
// its network supports. The mediation layer calls a Display operation only after the same bridge said
// that kind is supported and ready. A bridge calls the completion it is handed once its network reports
// the advert as completed, on the main thread, and never for an advert that failed, was skipped or was
// closed early. Bridges do their set-up in Start; the base keeps Update (the loading step below) and
// OnDestroy (leaving the mediation list) to itself.
class AdBridgeBase : public engine::Component {
public:
    using Completion = std::function<void()>;

    // The completion a bridge keeps while its network shows an advert and reports back later.
    Completion onInterstitialClosed;
    // Seconds until the next loading step; 0 at first, so the first one comes with the first frame.
    float requestTime = 0;

    // The network's symbol: its name in bridge lists, event data and blocked names. Empty here.
    virtual std::string bridgeName() const;
    // Seconds between two loading steps; 15 here.
    virtual float requestInterval() const;
    virtual bool IsStaticInterstitialSupported() const;
    virtual bool IsVideoInterstitialSupported() const;
    virtual bool IsRewardedVideoSupported() const;
    virtual bool IsStaticInterstitialReady() const;
    virtual void RequestStaticInterstitial();
    virtual void DisplayStaticInterstitial(Completion onComplete);
    virtual bool IsVideoInterstitialReady() const;
    virtual void RequestVideoInterstitial();
    virtual void DisplayVideoInterstitial(Completion onComplete);
    virtual bool IsRewardedVideoReady() const;
    virtual void RequestRewardedVideo();
    virtual void DisplayRewardedVideo(Completion onComplete);

protected:
    // The loading step: once requestTime has run out, restart it at requestInterval and ask for every
    // kind that is not ready (static, video, rewarded, in that order), supported or not.
    void Update() final;
    void OnDestroy() final;

private:
    // What the base Display operations do: an error naming the bridge and the kind; no completion.
    void FailNotSupported(std::string_view kind) const;
};
