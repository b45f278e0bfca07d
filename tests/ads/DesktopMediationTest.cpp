// The mediation on the desktop, whose Unity Ads plug-in is the test network (tests/engine/platform).

#include <gtest/gtest.h>

#include <string>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "engine/automation/NodePath.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "tests/support/GameTest.h"

using engine::LogLevel;
using engine::Node;
using engine::platform::UnityAdsPlugin;

namespace {

// The shipped ad settings, a fresh AdBridge and a fresh test network.
class DesktopMediationTest : public gametest::GameTest {
protected:
    DesktopMediationTest() {
        engine::Settings<AdSetting>::ResetForTests();
        AdBridge::ResetForTests();
        UnityAdsPlugin::Install(nullptr);
    }
    ~DesktopMediationTest() override {
        AdBridge::ResetForTests();
        engine::Settings<AdSetting>::ResetForTests();
        UnityAdsPlugin::Install(nullptr);
    }

    Node& Find(const std::string& path) {
        std::string error;
        Node* node = engine::NodePath::Find(scene, "UI Root/" + path, error);
        EXPECT_NE(node, nullptr) << error;
        return node ? *node : *uiRoot;
    }
    void TapClose() { Tap(Find("TestAdvert/card/close_btn")); }
    bool AdvertShown() { return Find("TestAdvert").ActiveInHierarchy(); }
};

}  // namespace

// What the desktop does with the shipped settings: a rewarded video watched to the end completes.
TEST_F(DesktopMediationTest, TheMediationOnTheDesktopShowsTestAdvertsForRewards) {
    AdBridge::Instance().init("UnityAds,ToutiaoAd,QQAd");
    Run(1.2);
    ASSERT_TRUE(AdBridge::isRewardedVideoReady());
    int rewards = 0;
    AdBridge::ShowRewardedVideo("", [&rewards] { ++rewards; });
    ASSERT_TRUE(AdvertShown());
    EXPECT_FALSE(AdBridge::isRewardedVideoReady());
    Run(5.05);
    TapClose();
    Run(0.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}
