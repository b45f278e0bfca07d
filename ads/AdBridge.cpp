/*
 * Picks one ad bridge for a request and hands it the advert to show, with a completion that
 * reports back through the class's events. init fills the registry and starts a sequence that adds
 * the wanted bridges one at a time to a shared static list. Each show request and each support or
 * readiness query takes its own snapshot of that list and walks it from the front, so list order
 * is priority. A show then calls the chosen bridge and raises onShowAd; onAdComplete and the
 * caller's callback wait for the bridge's report and a short delay.
 */
#include "ads/AdBridge.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdDebugOverlay.h"
#include "ads/AdSetting.h"
#include "ads/BridgeToAd4399.h"
#include "ads/BridgeToAdmob.h"
#include "ads/BridgeToOneWay.h"
#include "ads/BridgeToQQAd.h"
#include "ads/BridgeToToutiaoAd.h"
#include "ads/BridgeToUnityAds.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "ui/MyExtension.h"

namespace {

enum class AdKind { StaticInterstitial, VideoInterstitial, RewardedVideo };

constexpr double kCompletionDelay = 0.1;
constexpr double kBridgeSetUpInterval = 0.1;

// The bridges still alive, in order: a bridge destroyed before it ever woke never got to leave the list.
std::vector<AdBridgeBase*> LiveBridges() {
    // Plain pointers do not keep a bridge alive, so each caller builds this list anew and drops it
    // on return.
    std::vector<AdBridgeBase*> live;
    for (const auto& bridge : AdBridge::bridges)
        if (bridge) live.push_back(bridge.Get());
    return live;
}

bool IsBlocked(const AdBridgeBase& bridge) {
    // The blocked text is searched for the name, not the other way round: "UnityAds,QQAd" blocks a
    // bridge named "QQAd", and also one named "Ads".
    return AdBridge::blockedVideoBridgeNames.find(bridge.bridgeName()) != std::string::npos;
}

// Support is asked first, so a bridge that lacks a kind stays out whatever its ready method
// answers.
bool Offers(const AdBridgeBase& bridge, AdKind kind) {
    switch (kind) {
        case AdKind::StaticInterstitial:
            return bridge.IsStaticInterstitialSupported() && bridge.IsStaticInterstitialReady();
        case AdKind::VideoInterstitial:
            return bridge.IsVideoInterstitialSupported() && bridge.IsVideoInterstitialReady();
        case AdKind::RewardedVideo: return bridge.IsRewardedVideoSupported() && bridge.IsRewardedVideoReady();
    }
    return false;
}

bool Supports(const AdBridgeBase& bridge, AdKind kind) {
    switch (kind) {
        case AdKind::StaticInterstitial: return bridge.IsStaticInterstitialSupported();
        case AdKind::VideoInterstitial: return bridge.IsVideoInterstitialSupported();
        case AdKind::RewardedVideo: return bridge.IsRewardedVideoSupported();
    }
    return false;
}

// Blocked names apply to the two video kinds only.
bool Considers(const AdBridgeBase& bridge, AdKind kind) {
    return kind == AdKind::StaticInterstitial || !IsBlocked(bridge);
}

struct Offer {
    AdBridgeBase* bridge;
    AdKind kind;
};

// The first bridge, in order, with a ready advert for the request; a rewarded request takes a bridge's
// video interstitial when that bridge has no rewarded video ready.
std::optional<Offer> FindOffer(const std::vector<AdBridgeBase*>& live, AdKind requested) {
    for (AdBridgeBase* bridge : live) {
        if (!Considers(*bridge, requested)) continue;
        if (Offers(*bridge, requested)) return Offer{bridge, requested};
        // No second Considers call is needed: both kinds are video kinds, so the blocked check
        // above already covers the fallback.
        if (requested == AdKind::RewardedVideo && Offers(*bridge, AdKind::VideoInterstitial))
            return Offer{bridge, AdKind::VideoInterstitial};
    }
    return std::nullopt;
}

// The views point at string literals, so a copy of the struct can be kept for any length of time.
struct KindTexts {
    std::string_view display;  // debug line of the request
    std::string_view missing;  // warning when nothing is ready
    std::string_view suffix;   // of the event data, after the bridge name
};

KindTexts TextsOf(AdKind kind) {
    switch (kind) {
        case AdKind::StaticInterstitial:
            return {"AdBridge :: Display Static Interstitial", "AdBridge :: No Static Interstitial",
                    "Interstitial"};
        case AdKind::VideoInterstitial:
            return {"AdBridge :: Display Video Interstitial", "AdBridge :: No Video Interstitial", "Video"};
        case AdKind::RewardedVideo:
            return {"AdBridge :: Display Rewarded Video", "AdBridge :: No Rewarded Video", "Rewarded"};
    }
    return {};
}

void Display(AdBridgeBase& bridge, AdKind kind, AdBridge::Completion completion) {
    switch (kind) {
        case AdKind::StaticInterstitial: return bridge.DisplayStaticInterstitial(std::move(completion));
        case AdKind::VideoInterstitial: return bridge.DisplayVideoInterstitial(std::move(completion));
        case AdKind::RewardedVideo: return bridge.DisplayRewardedVideo(std::move(completion));
    }
}

// Carries all three public show methods. The debug line and the warning follow the requested kind,
// while Display and the event data follow the offered one: a rewarded request met by bridge "A"
// with a video interstitial logs "Display Rewarded Video" but raises "AVideo".
void Show(AdKind requested, const std::string& eventName, AdBridge::Completion onComplete) {
    const std::vector<AdBridgeBase*> live = LiveBridges();
    if (live.empty()) return;
    AdBridge::Instance();  // the object the completion steps run on
    AdBridge::Log(TextsOf(requested).display);

    std::string eventData;
    if (const std::optional<Offer> offer = FindOffer(live, requested)) {
        // OnAdComplete gets a copy of this text, so it is still intact for onShowAd below.
        // onComplete is moved on only in this branch; with no offer it is dropped without being
        // run.
        eventData = offer->bridge->bridgeName() + std::string(TextsOf(offer->kind).suffix);
        Display(*offer->bridge, offer->kind,
                AdBridge::OnAdComplete(eventName, eventData, std::move(onComplete)));
    } else {
        engine::Log::Warning("{}", TextsOf(requested).missing);
        eventData = "None";
    }
    // Raised after Display returns. Even a bridge that completes inside Display is heard later on
    // onAdComplete, because that step is delayed.
    AdBridge::onShowAd(eventName, eventData);
}

// Blocked names are not consulted here, so a video kind can be supported while AnyReady, which
// skips blocked bridges, says no.
bool AnySupports(AdKind kind) {
    const std::vector<AdBridgeBase*> live = LiveBridges();
    return std::ranges::any_of(live, [kind](const AdBridgeBase* bridge) { return Supports(*bridge, kind); });
}

// Has no fallback like the one in FindOffer: with only a video interstitial ready this is false
// for RewardedVideo, yet a rewarded request would still show that interstitial.
bool AnyReady(AdKind kind) {
    const std::vector<AdBridgeBase*> live = LiveBridges();
    return std::ranges::any_of(live, [kind](const AdBridgeBase* bridge) {
        return Considers(*bridge, kind) && Offers(*bridge, kind);
    });
}

// The pieces between the commas, empty ones included.
std::vector<std::string> SplitAtCommas(const std::string& list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "A,,B" the commas at 1 and 2 give "A" and an empty piece, and the line after the loop
    // adds "B".
    for (std::size_t comma = list.find(','); comma != std::string::npos; comma = list.find(',', start)) {
        pieces.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    // After a trailing comma start equals the list's size, which substr accepts, giving an empty
    // last piece.
    pieces.push_back(list.substr(start));
    return pieces;
}

// The enabled networks, in the list's order, or in registry order for an empty list.
std::vector<AdBridgeInfo> WantedBridges(const std::string& bridgeNames) {
    std::vector<AdBridgeInfo> enabled;
    std::ranges::copy_if(AdBridge::allBridges, std::back_inserter(enabled), &AdBridgeInfo::enabled);
    // Must come before the split, which turns an empty list into one empty name rather than no
    // names.
    if (bridgeNames.empty()) return enabled;
    std::vector<AdBridgeInfo> wanted;
    for (const std::string& name : SplitAtCommas(bridgeNames))
        std::ranges::copy_if(enabled, std::back_inserter(wanted),
                             [&name](const AdBridgeInfo& info) { return info.name == name; });
    return wanted;
}

}  // namespace

void AdBridge::init(const std::string& bridgeNames) {
    if (inited) return;
    const AdSetting& settings = AdSetting::Get();
    // Each entry holds a function that makes the bridge, so no component is created until
    // InitBridges calls it.
    allBridges = {
        AdBridgeInfo::Of<BridgeToUnityAds>(settings.UnityAds_Symbol, settings.UnityAds_Enabled),
        AdBridgeInfo::Of<BridgeToAdmob>(settings.Admob_Symbol, settings.Admob_Enabled),
        AdBridgeInfo::Of<BridgeToToutiaoAd>(settings.ToutiaoAd_Symbol, settings.ToutiaoAd_Enabled),
        AdBridgeInfo::Of<BridgeToQQAd>(settings.QQAd_Symbol, settings.QQAd_Enabled),
        AdBridgeInfo::Of<BridgeToOneWay>(settings.OneWay_Symbol, settings.OneWay_Enabled),
        AdBridgeInfo::Of<BridgeToAd4399>(settings.Ad4399_Symbol, settings.Ad4399_Enabled),
    };
    // Set before the sequence starts, so another init during the staggered set-up stops at the
    // guard. The registry must be filled by now, since InitBridges reads it.
    inited = true;
    StartSequence(InitBridges(bridgeNames));
    AdDebugOverlay::Attach();
}

// The names come by value because a coroutine keeps its parameters in its own frame; a reference
// could outlive the caller's string.
engine::Sequence AdBridge::InitBridges(std::string bridgeNames) {
    const std::vector<AdBridgeInfo> wanted = WantedBridges(bridgeNames);
    for (const AdBridgeInfo& info : wanted) {
        // A bridge joins the list only on its turn, so with three wanted, a show 0.05 s after the
        // first sees just that one.
        AddBridge(info.clazz(GetNode()));
        co_await engine::WaitSeconds(kBridgeSetUpInterval);
    }
}

void AdBridge::AddBridge(AdBridgeBase& bridge) {
    // Compared by address, not name, so two bridges of one network both stay.
    const bool listed =
        std::ranges::any_of(bridges, [&bridge](const auto& ref) { return ref.Get() == &bridge; });
    if (!listed) bridges.emplace_back(&bridge);
}

void AdBridge::ShowRewardedVideo(const std::string& eventName, Completion onComplete) {
    Show(AdKind::RewardedVideo, eventName, std::move(onComplete));
}

void AdBridge::ShowVideoInterstitial(const std::string& eventName, Completion onComplete) {
    Show(AdKind::VideoInterstitial, eventName, std::move(onComplete));
}

void AdBridge::ShowStaticInterstitial(const std::string& eventName, Completion onComplete) {
    Show(AdKind::StaticInterstitial, eventName, std::move(onComplete));
}

bool AdBridge::IsStaticInterstitialSupported() {
    return AnySupports(AdKind::StaticInterstitial);
}

bool AdBridge::IsVideoInterstitialSupported() {
    return AnySupports(AdKind::VideoInterstitial);
}

bool AdBridge::IsRewardedVideoSupported() {
    return AnySupports(AdKind::RewardedVideo);
}

bool AdBridge::isStaticInterstitialReady() {
    return AnyReady(AdKind::StaticInterstitial);
}

bool AdBridge::isVideoInterstitialReady() {
    return AnyReady(AdKind::VideoInterstitial);
}

bool AdBridge::isRewardedVideoReady() {
    return AnyReady(AdKind::RewardedVideo);
}

AdBridge::Completion AdBridge::OnAdComplete(std::string eventName, std::string eventData,
                                            Completion onComplete) {
    return [eventName = std::move(eventName), eventData = std::move(eventData),
            onComplete = std::move(onComplete)] {
        // Checked when the bridge reports, not when the advert is shown, as the scene may have
        // gone in between. Neither onAdComplete nor onComplete runs then.
        if (!engine::Scene::HasCurrent()) {
            engine::Log::Error("AdBridge :: {} completed with no scene to finish it in; dropped", eventData);
            return;
        }
        // Copies, not moves: the captures of this closure are const, and they stay whole if it is
        // called again.
        auto finish = [eventName, eventData, onComplete] {
            onAdComplete(eventName, eventData + "Complete");
            // Calling an empty std::function would throw, so a caller may pass none.
            if (onComplete) onComplete();
        };
        MyExtension::DelayDo(Instance(), std::move(finish), kCompletionDelay);
    };
}

void AdBridge::Log(std::string_view message) {
    if (AdSetting::Get().debugLog) engine::Log::Debug("{}", message);
}

// This state is static and would otherwise outlast the instance and carry over into the next test.
void AdBridge::ResetForTests() {
    inited = false;
    allBridges.clear();
    bridges.clear();
    blockedVideoBridgeNames.clear();
    onShowAd.Clear();
    onAdComplete.Clear();
    SceneSingleton<AdBridge>::ResetForTests();
}

void AdBridge::RemoveBridge(const AdBridgeBase& bridge) {
    // Also sweeps out references that are already dead; the remaining bridges keep their order.
    std::erase_if(bridges, [&bridge](const auto& ref) { return !ref || ref.Get() == &bridge; });
}
