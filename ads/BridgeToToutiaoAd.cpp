#include "ads/BridgeToToutiaoAd.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/core.h>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "engine/io/Log.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/time/MainThreadQueue.h"
#include "services/MobileNative.h"

using engine::platform::AndroidInterop;
using engine::platform::JavaArgs;
using engine::platform::JavaRef;
using engine::platform::JavaValue;

namespace {

// Our Android player keeps the activity the game runs in as this static field: part of the game's
// contract with its Android side.
constexpr std::string_view kPlayerClass = "com.korvalen.tallyfern.GameActivity";
constexpr std::string_view kCurrentActivity = "currentActivity";

constexpr std::string_view kConstants = "com.bytedance.sdk.openadsdk.TTAdConstant";
constexpr std::string_view kConfigBuilder = "com.bytedance.sdk.openadsdk.TTAdConfig$Builder";
constexpr std::string_view kSdk = "com.bytedance.sdk.openadsdk.TTAdSdk";
constexpr std::string_view kSlotBuilder = "com.bytedance.sdk.openadsdk.AdSlot$Builder";
constexpr std::string_view kVideoAdListener = "com.bytedance.sdk.openadsdk.TTAdNative$RewardVideoAdListener";
constexpr std::string_view kInteractionListener =
    "com.bytedance.sdk.openadsdk.TTRewardVideoAd$RewardAdInteractionListener";

constexpr std::string_view kSetUpStopped = "the set-up stopped";

// A debug line from the UI thread or an SDK thread: the switch that gates it is read on the main thread.
void PostDebugLine(std::string line) {
    engine::MainThreadQueue::Post([line = std::move(line)] { AdBridge::Log(line); });
}

std::string_view TrueFalse(bool flag) {
    return flag ? "True" : "False";
}

// A value as the log lines show it: flags as "True" or "False", numbers and texts as they are, anything
// else as nothing.
std::string Text(const JavaValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return std::string(TrueFalse(*flag));
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

const JavaValue& Arg(const JavaArgs& args, std::size_t index) {
    static const JavaValue none;
    return index < args.size() ? args[index] : none;
}

// The object a Java call gave; nothing, after an error naming the call and what follows from it, when
// it gave none.
JavaRef ObjectOf(const JavaValue& value, std::string_view source, std::string_view consequence) {
    if (const JavaRef* object = std::get_if<JavaRef>(&value); object && *object) return *object;
    engine::Log::Error("ToutiaoAd:: {} gave no object; {}", source, consequence);
    return nullptr;
}

std::optional<int> IntOf(const JavaValue& value, std::string_view source) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    engine::Log::Error("ToutiaoAd:: {} gave no int; {}", source, kSetUpStopped);
    return std::nullopt;
}

JavaRef CurrentActivity(AndroidInterop& java, std::string_view consequence) {
    return ObjectOf(java.GetStatic(kPlayerClass, kCurrentActivity), "GameActivity.currentActivity",
                    consequence);
}

struct SetUpSettings {
    std::string appId;
    std::string rewardVideoSlotId;
    bool debug = false;
    std::string appName;  // read on the main thread: the native bridge keeps it there
};

// The SDK's configuration.
JavaRef BuildConfig(AndroidInterop& java, const SetUpSettings& settings, int networkStateWifi) {
    const JavaRef builder = ObjectOf(java.New(kConfigBuilder, {}), "new TTAdConfig$Builder", kSetUpStopped);
    if (!builder) return nullptr;
    java.Call(builder, "appId", {settings.appId});
    java.Call(builder, "appName", {settings.appName});
    java.Call(builder, "allowShowNotify", {false});
    java.Call(builder, "debug", {settings.debug});
    java.Call(builder, "allowShowPageWhenScreenLock", {false});
    java.Call(builder, "directDownloadNetworkType", {std::vector<int>{networkStateWifi}});
    java.Call(builder, "useTextureView", {false});
    java.Call(builder, "supportMultiProcess", {false});
    return ObjectOf(java.Call(builder, "build", {}), "TTAdConfig$Builder.build", kSetUpStopped);
}

// The SDK started with the configuration, and its advert loader.
JavaRef StartSdk(AndroidInterop& java, const JavaRef& activity, const JavaRef& config) {
    const JavaRef manager =
        ObjectOf(java.CallStatic(kSdk, "init", {activity, config}), "TTAdSdk.init", kSetUpStopped);
    if (!manager) return nullptr;
    java.Call(manager, "requestPermissionIfNecessary", {activity});
    PostDebugLine("ToutiaoAd sdk version " + Text(java.Call(manager, "getSDKVersion", {})));
    return ObjectOf(java.Call(manager, "createAdNative", {activity}), "the manager's createAdNative",
                    kSetUpStopped);
}

// The description of the rewarded video slot.
JavaRef BuildRewardVideoSlot(AndroidInterop& java, const SetUpSettings& settings, int horizontal) {
    const JavaRef builder = ObjectOf(java.New(kSlotBuilder, {}), "new AdSlot$Builder", kSetUpStopped);
    if (!builder) return nullptr;
    java.Call(builder, "setCodeId", {settings.rewardVideoSlotId});
    java.Call(builder, "setImageAcceptedSize", {1280, 720});
    java.Call(builder, "setRewardName", {std::string()});
    java.Call(builder, "setRewardAmount", {1});
    java.Call(builder, "setUserID", {std::string()});
    java.Call(builder, "setOrientation", {horizontal});
    return ObjectOf(java.Call(builder, "build", {}), "AdSlot$Builder.build", kSetUpStopped);
}

}  // namespace

// What the bridge shares with the set-up on the UI thread and with the SDK's listener threads. Those
// threads hold it weakly, so a report that comes after the bridge is gone falls on nothing.
struct ToutiaoSdkState : std::enable_shared_from_this<ToutiaoSdkState> {
    // What the set-up made; it exists whole or not at all.
    struct Session {
        JavaRef adSdk;
        JavaRef rewardedVideoAdSlot;
        JavaRef rewardVideoAdListener;
        JavaRef rewardAdInteractionListener;
    };

    std::optional<Session> GetSession() const {
        std::lock_guard lock(mutex);
        return session;
    }
    void SetSession(Session made) {
        std::lock_guard lock(mutex);
        session = std::move(made);
    }
    JavaRef RewardVideoAd() const {
        std::lock_guard lock(mutex);
        return rewardVideoAd;
    }

    // The SDK's threads. Other methods of the interfaces need no answer.
    void OnVideoAdListener(AndroidInterop& java, std::string_view method, const JavaArgs& args) {
        if (method == "onError") {
            engine::Log::Warning("ToutiaoAd::onRewardVideoAdError ({}){}", Text(Arg(args, 0)),
                                 Text(Arg(args, 1)));
        } else if (method == "onRewardVideoAdLoad") {
            PostDebugLine("ToutiaoAd::onRewardVideoAdLoad");
            const JavaRef video = ObjectOf(Arg(args, 0), "onRewardVideoAdLoad", "the report is ignored");
            if (!video) return;
            // Loads are asked for only once the session exists.
            const std::optional<Session> made = GetSession();
            java.Call(video, "setRewardAdInteractionListener",
                      {made ? made->rewardAdInteractionListener : nullptr});
            std::lock_guard lock(mutex);
            rewardVideoAd = video;
        } else if (method == "onRewardVideoCached") {
            PostDebugLine("ToutiaoAd::onRewardVideoCached");
            isRewardedVideoAdReady = true;
        }
    }

    void OnInteractionListener(std::string_view method, const JavaArgs& args) {
        if (method == "onAdShow" || method == "onAdVideoBarClick" || method == "onVideoComplete") {
            PostDebugLine(fmt::format("ToutiaoAd::{}", method));
        } else if (method == "onAdClose") {
            PostDebugLine("ToutiaoAd::onAdClose");
            isRewardedVideoAdReady = false;
        } else if (method == "onRewardVerify") {
            PostDebugLine(fmt::format("ToutiaoAd::onRewardVerify: {}, {}, {}", Text(Arg(args, 0)),
                                      Text(Arg(args, 1)), Text(Arg(args, 2))));
            // The completion starts a timed step, so it runs on the main thread.
            engine::MainThreadQueue::Post([self = weak_from_this()] {
                if (const auto state = self.lock(); state && state->bridge)
                    state->bridge->CompleteShownVideo();
            });
        }
    }

    std::atomic<bool> isRewardedVideoAdReady{false};
    // Main thread only: the bridge, until it is destroyed.
    BridgeToToutiaoAd* bridge = nullptr;

private:
    mutable std::mutex mutex;  // guards the two below
    std::optional<Session> session;
    JavaRef rewardVideoAd;
};

namespace {

// The SDK's set-up, in the order the SDK wants it, then the two listeners, which report to
// `listenerTarget`; on the UI thread. Nothing when a call gives no usable answer (logged): the bridge
// then stays not set up.
std::optional<ToutiaoSdkState::Session> SetUpSdk(AndroidInterop& java, const JavaRef& activity,
                                                 const SetUpSettings& settings,
                                                 const std::weak_ptr<ToutiaoSdkState>& listenerTarget) {
    const std::optional<int> networkStateWifi =
        IntOf(java.GetStatic(kConstants, "NETWORK_STATE_WIFI"), "TTAdConstant.NETWORK_STATE_WIFI");
    const std::optional<int> horizontal =
        IntOf(java.GetStatic(kConstants, "HORIZONTAL"), "TTAdConstant.HORIZONTAL");
    if (!networkStateWifi || !horizontal) return std::nullopt;
    const JavaRef config = BuildConfig(java, settings, *networkStateWifi);
    const JavaRef adSdk = config ? StartSdk(java, activity, config) : nullptr;
    const JavaRef slot = adSdk ? BuildRewardVideoSlot(java, settings, *horizontal) : nullptr;
    if (!slot) return std::nullopt;

    const JavaRef videoAdListener =
        java.Proxy(kVideoAdListener, [&java, listenerTarget](std::string_view method, const JavaArgs& args) {
            if (const auto state = listenerTarget.lock()) state->OnVideoAdListener(java, method, args);
            return JavaValue{};
        });
    const JavaRef interactionListener =
        java.Proxy(kInteractionListener, [listenerTarget](std::string_view method, const JavaArgs& args) {
            if (const auto state = listenerTarget.lock()) state->OnInteractionListener(method, args);
            return JavaValue{};
        });
    if (!videoAdListener || !interactionListener) {
        engine::Log::Error("ToutiaoAd:: the SDK's listeners could not be made; {}", kSetUpStopped);
        return std::nullopt;
    }
    return ToutiaoSdkState::Session{adSdk, slot, videoAdListener, interactionListener};
}

}  // namespace

BridgeToToutiaoAd::BridgeToToutiaoAd() : sdk_(std::make_shared<ToutiaoSdkState>()) {
    sdk_->bridge = this;
}

BridgeToToutiaoAd::~BridgeToToutiaoAd() {
    sdk_->bridge = nullptr;
}

std::string BridgeToToutiaoAd::bridgeName() const {
    return AdSetting::Get().ToutiaoAd_Symbol;
}

bool BridgeToToutiaoAd::IsRewardedVideoSupported() const {
    return true;
}

bool BridgeToToutiaoAd::IsRewardedVideoReady() const {
    return sdk_->isRewardedVideoAdReady && sdk_->RewardVideoAd();
}

void BridgeToToutiaoAd::RequestRewardedVideo() {
    const std::optional<ToutiaoSdkState::Session> session = sdk_->GetSession();
    if (!session) return;
    AdBridge::Log("ToutiaoAd::loadRewardVideoAd");
    AndroidInterop::Current().Call(session->adSdk, "loadRewardVideoAd",
                                   {session->rewardedVideoAdSlot, session->rewardVideoAdListener});
}

void BridgeToToutiaoAd::DisplayRewardedVideo(Completion onComplete) {
    onInterstitialClosed = std::move(onComplete);
    if (!IsRewardedVideoReady()) return;  // ready implies the SDK, so Android
    AndroidInterop& java = AndroidInterop::Current();
    AdBridge::Log("ToutiaoAd::showRewardVideoAd");
    const JavaRef activity = CurrentActivity(java, "the video is not shown");
    if (!activity) return;
    java.RunOnUiThread([&java, video = sdk_->RewardVideoAd(), activity] {
        java.Call(video, "showRewardVideoAd", {activity});
    });
}

void BridgeToToutiaoAd::Start() {
    instance = this;
    AndroidInterop& java = AndroidInterop::Current();
    if (!java.Available()) return;

    const AdSetting& adSetting = AdSetting::Get();
    SetUpSettings settings{adSetting.ToutiaoAd_AppID, adSetting.ToutiaoAd_RewardVideoAd_SlotID,
                           adSetting.ToutiaoAd_Debug, MobileNative::appName()};
    AdBridge::Log(fmt::format("Initialize ToutiaoAd with AppID: {}, RewardVideoAdSlotID: {}, Debug: {}.",
                              settings.appId, settings.rewardVideoSlotId, TrueFalse(settings.debug)));
    const JavaRef activity = CurrentActivity(java, "the bridge stays idle");
    if (!activity) return;
    java.RunOnUiThread([&java, activity, settings = std::move(settings), self = std::weak_ptr(sdk_)] {
        if (auto session = SetUpSdk(java, activity, settings, self))
            if (const auto state = self.lock()) state->SetSession(std::move(*session));
    });
}

void BridgeToToutiaoAd::CompleteShownVideo() {
    if (Completion completion = std::exchange(onInterstitialClosed, {})) completion();
}
