#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "tests/ads/MediationTest.h"

using adstest::Journal;
using adstest::MediationTest;
using engine::LogLevel;
using Types = std::vector<std::string_view>;

namespace {

void Shipped(AdSetting&) {}  // Unity Ads, Toutiao Ad and QQ Ad enabled

// With all six networks on, a case's result depends on the list alone and not on a disabled flag.
void AllEnabled(AdSetting& settings) {
    settings.UnityAds_Enabled = settings.Admob_Enabled = settings.ToutiaoAd_Enabled = settings.QQAd_Enabled =
        settings.OneWay_Enabled = settings.Ad4399_Enabled = true;
}

// Only the symbol changes, so the list "UnityAds,Unity" then gives a single bridge: the old name
// no longer matches anything.
void UnityRenamed(AdSetting& settings) {
    settings.UnityAds_Symbol = "Unity";
}

struct OrderCase {
    const char* name;
    void (*settings)(AdSetting&);
    std::string bridgeNames;
    Types expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeOrderTest : public MediationTest, public testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(BridgeOrderTest, TheListPicksAndOrdersTheEnabledNetworks) {
    // The settings must be changed before the mediation starts, because the flags and symbols
    // decide which names in the list find a network.
    GetParam().settings(AdSetting::Get());
    StartMediation(GetParam().bridgeNames);
    EXPECT_EQ(BridgeTypes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BridgeOrderTest,
    testing::Values(
        OrderCase{"EmptyMeansEveryEnabledNetworkInRegistryOrder",
                  &AllEnabled,
                  "",
                  {"BridgeToUnityAds", "BridgeToAdmob", "BridgeToToutiaoAd", "BridgeToQQAd", "BridgeToOneWay",
                   "BridgeToAd4399"}},
        OrderCase{"EmptyWithTheShippedSettings",
                  &Shipped,
                  "",
                  {"BridgeToUnityAds", "BridgeToToutiaoAd", "BridgeToQQAd"}},
        OrderCase{"TheListsOrderDecides",
                  &AllEnabled,
                  "ToutiaoAd,UnityAds",
                  {"BridgeToToutiaoAd", "BridgeToUnityAds"}},
        OrderCase{"ADisabledNetworkIsDropped",
                  &Shipped,
                  "Admob,QQAd,UnityAds",
                  {"BridgeToQQAd", "BridgeToUnityAds"}},
        OrderCase{"ANameGivenTwiceGivesTwoBridges",
                  &Shipped,
                  "UnityAds,UnityAds",
                  {"BridgeToUnityAds", "BridgeToUnityAds"}},
        OrderCase{
            "NothingIsTrimmedAndEmptyPiecesMatchNothing", &Shipped, " UnityAds,,QQAd,", {"BridgeToQQAd"}},
        OrderCase{"NamesAreCaseSensitive", &AllEnabled, "unityads,ADMOB", {}},
        OrderCase{"TheSymbolIsTheSettingsOne", &UnityRenamed, "UnityAds,Unity", {"BridgeToUnityAds"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, InitFillsTheRegistryOnceAndLaterCallsDoNothing) {
    EXPECT_FALSE(AdBridge::inited);
    AdBridge::Instance().init("QQAd");
    // Comes before a single frame has run, so even a start still in progress must ignore it. The
    // one QQ bridge checked below shows that this list was dropped.
    AdBridge::Instance().init("UnityAds");
    Run(1);
    EXPECT_TRUE(AdBridge::inited);

    std::vector<std::string> names;
    std::vector<bool> enabled;
    // The registry holds the six networks whatever the list named; a disabled one stays in it with
    // its flag false.
    for (const AdBridgeInfo& info : AdBridge::allBridges) {
        names.push_back(info.name);
        enabled.push_back(info.enabled);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"UnityAds", "Admob", "ToutiaoAd", "QQAd", "OneWay", "Ad4399"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, true, false, false})) << "the shipped asset";
    EXPECT_EQ(BridgeTypes(), Types{"BridgeToQQAd"});
    EXPECT_TRUE(unity.calls.empty()) << "no Unity bridge was made";
}

TEST_F(MediationTest, BridgesJoinOneATenthOfASecondAfterTheOtherOnTheAdBridgeObject) {
    AdBridge::Instance().init("UnityAds,ToutiaoAd,QQAd");
    EXPECT_EQ(AdBridge::bridges.size(), 1u) << "the first one at once";

    // The first bridge is already there, so its joining time is the present one. The limit of one
    // second ends the loop if a bridge never comes, and the size check after it then fails.
    std::vector<double> joinedAt{scene.GetClock().Time()};
    while (joinedAt.size() < 3 && scene.GetClock().Time() < 1) {
        Frame();
        const std::size_t count = AdBridge::bridges.size();
        ASSERT_LE(count, joinedAt.size() + 1) << "two bridges in one frame";
        if (count > joinedAt.size()) joinedAt.push_back(scene.GetClock().Time());
    }
    ASSERT_EQ(joinedAt.size(), 3u);
    for (std::size_t i = 1; i < joinedAt.size(); ++i) {
        // The lower bound forgives rounding in the summed frame times. The upper one allows a
        // frame of 1/60 s, as a step can only run on a frame: the gap lies between 0.1 and about
        // 0.117 s.
        EXPECT_GE(joinedAt[i] - joinedAt[i - 1], 0.1 - 1e-9) << "bridge " << i;
        EXPECT_LT(joinedAt[i] - joinedAt[i - 1], 0.1 + 1.0 / 60) << "bridge " << i;
    }
    for (const auto& bridge : AdBridge::bridges) {
        EXPECT_EQ(bridge->GetNode().Name(), "AdBridge");
        EXPECT_EQ(bridge->GetNode().Parent()->Name(), "[KORVALEN]");
    }
}

// A network without an implementation takes part in the walk and never shows anything.
TEST_F(MediationTest, TheQQBridgeIsMadeButNeverReadyAndNeverShown) {
    StartMediation("QQAd");
    ASSERT_EQ(BridgeTypes(), Types{"BridgeToQQAd"});
    EXPECT_FALSE(AdBridge::IsRewardedVideoSupported() || AdBridge::IsVideoInterstitialSupported() ||
                 AdBridge::IsStaticInterstitialSupported());

    AdBridge::ShowRewardedVideo("", Note("onComplete"));
    AdBridge::ShowStaticInterstitial("", Note("onComplete"));
    Run(16);  // past a load check
    EXPECT_EQ(journal, (Journal{"onShowAd  None", "onShowAd  None"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AdBridge :: No Rewarded Video"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "never asked to display";
}
