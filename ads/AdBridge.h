#pragma once
// AdBridge: the mediation layer: walks the live ad bridges in order and shows the first ready advert.

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdBridgeBase.h"
#include "ads/AdBridgeInfo.h"
#include "base/SceneSingleton.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

// Callers use the class: they ask for an advert of a kind and pass what to do once it was watched; they
// never name a network. The component is a scene singleton on the node "AdBridge" under "[KORVALEN]",
// made by the first show that finds a bridge; the bridges live on that same node. The lists, switches
// and events are process-wide. onComplete runs only for an advert that was shown and whose bridge
// reported it completed, 0.1 s of game time later. Main thread only.
class AdBridge : public SceneSingleton<AdBridge> {
public:
    using Completion = AdBridgeBase::Completion;
    // (event name, event data)
    using AdEvent = engine::Event<const std::string&, const std::string&>;

    // Set once the mediation has started.
    static inline bool inited = false;
    // The known networks in registry order (Unity Ads, Admob, Toutiao Ad, QQ Ad, OneWay, 4399 Ad), with
    // the symbols and switches of AdSetting; filled by init.
    static inline std::vector<AdBridgeInfo> allBridges;
    // The live bridges in mediation order. A destroyed bridge leaves the list.
    static inline std::vector<engine::Ref<AdBridgeBase>> bridges;
    // A bridge whose name occurs in it (as a substring, so an empty name always does) is passed over for
    // rewarded videos and video interstitials, not for static interstitials.
    static inline std::string blockedVideoBridgeNames;
    // Raised after every show request that found a bridge list, with the event data of the advert shown
    // ("<bridge name>Rewarded", "...Video", "...Interstitial") or "None".
    static inline AdEvent onShowAd;
    // Raised when a shown advert has completed, with its event data followed by "Complete".
    static inline AdEvent onAdComplete;

    // Starts the mediation once (later calls do nothing, whatever they name): fills the registry, then
    // gives the enabled networks named in `bridgeNames` a bridge each, 0.1 s of game time apart, in the
    // list's order. The list is split at every "," with nothing trimmed; a name is matched exactly, so
    // one that matches no enabled network is dropped, and one given twice gives two bridges. An empty
    // list means every enabled network, in registry order. The debug overlay joins the ImGui layer here.
    void init(const std::string& bridgeNames);

    // Appends a bridge to the mediation order; a bridge already in the list stays where it is. The bridge
    // set-up uses it, and tests.
    static void AddBridge(AdBridgeBase& bridge);

    // Each walks the bridges in order: without any it returns at once; with no ready advert it warns
    // "AdBridge :: No ..." and raises onShowAd with "None". A rewarded video falls back, bridge by bridge,
    // on the same bridge's video interstitial, so a ready video interstitial beats a later bridge's
    // rewarded video.
    static void ShowRewardedVideo(const std::string& eventName, Completion onComplete);
    static void ShowVideoInterstitial(const std::string& eventName, Completion onComplete);
    static void ShowStaticInterstitial(const std::string& eventName, Completion onComplete);

    // Whether any live bridge supports the kind.
    static bool IsStaticInterstitialSupported();
    static bool IsVideoInterstitialSupported();
    static bool IsRewardedVideoSupported();
    // Whether any live bridge has the kind supported and ready; the video forms skip blocked bridges.
    static bool isStaticInterstitialReady();
    static bool isVideoInterstitialReady();
    static bool isRewardedVideoReady();

    // The completion handed to a bridge: when the bridge calls it, a step on the AdBridge object waits
    // 0.1 s of game time, raises onAdComplete(eventName, eventData + "Complete"), then runs onComplete
    // (when there is one). It must be called on the main thread.
    static Completion OnAdComplete(std::string eventName, std::string eventData, Completion onComplete);
    // A debug line, written only while AdSetting::debugLog is on. Bridges write theirs with it too.
    static void Log(std::string_view message);

    std::string GetMountObjectName() const override { return "[KORVALEN]"; }

    // Tests only: not started, no registry, no bridges, no listeners, nothing blocked, and a new
    // instance next time.
    static void ResetForTests();

private:
    friend class SceneSingleton<AdBridge>;
    friend class AdBridgeBase;
    AdBridge() = default;

    // Called by a bridge as it is destroyed.
    static void RemoveBridge(const AdBridgeBase& bridge);
    // Adds the bridges of the networks the list names, one per 0.1 s (see init).
    engine::Sequence InitBridges(std::string bridgeNames);
};
