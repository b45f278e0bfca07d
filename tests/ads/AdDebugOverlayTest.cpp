/*
 * Checks the debug overlay in two ways: the texts of its labels, and its panel drawn on a headless
 * screen. The labels are built from the bridges in the mediation and from what the fake Unity
 * plugin says is ready. The panel test reads pixels to find where the buttons are, clicks them,
 * and follows each click through AdBridge to the plugin and back to the journal. The panel joins
 * the layer when the mediation starts, so the layer has to be handed over before that.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdBridge.h"
#include "ads/AdDebugOverlay.h"
#include "ads/AdSetting.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderDevice.h"
#include "tests/ads/MediationTest.h"
#include "tests/support/OverlayScreen.h"

using adstest::Journal;
using adstest::MediationTest;
using engine::LogLevel;
using ShowResult = engine::platform::UnityAdsPlugin::ShowResult;

TEST_F(MediationTest, TheOverlayLabelsListEachBridgeOfTheKindWithItsReadiness) {
    EXPECT_EQ(AdDebugOverlay::VideoInterstitialLabel(), "Video Interstitial") << "the line feed is trimmed";
    EXPECT_EQ(AdDebugOverlay::RewardedVideoLabel(), "Rewarded Video");

    unity.readyPlacements = {"rewardedVideo"};
    StartMediation("UnityAds,QQAd,UnityAds");  // QQ Ad supports no kind
    // Turned off only for the default placement, which is the video kind, so the same two bridges
    // read [x] under one heading and [✓] under the other. The QQ bridge in the middle supports
    // neither and leaves no gap.
    unity.defaultReady = false;
    EXPECT_EQ(AdDebugOverlay::VideoInterstitialLabel(), "Video Interstitial\nUnityAds [x] UnityAds [x] ");
    EXPECT_EQ(AdDebugOverlay::RewardedVideoLabel(), "Rewarded Video\nUnityAds [✓] UnityAds [✓] ");
}

namespace {

// The overlay on a 720×1280 headless screen whose game is plain green.
class AdOverlayPanelTest : public MediationTest, protected sdltest::OverlayScreen {
protected:
    AdOverlayPanelTest() { AdDebugOverlay::UseLayer(layer.get()); }
    // The overlay has to let go of the layer here, as the base class that owns the screen is
    // destroyed after this body has run.
    ~AdOverlayPanelTest() override { AdDebugOverlay::UseLayer(nullptr); }
};

constexpr sdltest::OverlayScreen::Rgb kGameRgb = sdltest::OverlayScreen::kGround;

}  // namespace

TEST_F(AdOverlayPanelTest, JoinsTheLayerWithTheMediationDrawsWhileDebugUIIsOnAndShowsAdverts) {
    EXPECT_EQ(layer->PanelCount(), 0u) << "no ImGui frames before the mediation starts";
    unity.readyPlacements = {"rewardedVideo"};
    StartMediation("UnityAds");
    // A second init must not add a second panel to the layer.
    AdBridge::Instance().init("UnityAds");
    EXPECT_EQ(layer->PanelCount(), 1u) << "once";

    EXPECT_EQ(PixelAt(570, 230), kGameRgb) << "debugUI is off in the shipped asset";
    AdSetting::Get().debugUI = true;
    AdSetting::Get().debugLog = true;
    // Buttons of 300 × 60 against the right edge, at y = 200 and 300.
    EXPECT_NE(PixelAt(430, 205), kGameRgb);
    // On a screen 720 wide the buttons span x from 420 to 720, and y from 200 to 260 and from 300
    // to 360. The first three points lie just inside their edges; the last three lie left of,
    // between and below the buttons.
    EXPECT_NE(PixelAt(715, 255), kGameRgb);
    EXPECT_NE(PixelAt(430, 305), kGameRgb);
    EXPECT_EQ(PixelAt(410, 230), kGameRgb);
    EXPECT_EQ(PixelAt(570, 280), kGameRgb);
    EXPECT_EQ(PixelAt(570, 370), kGameRgb);

    // The lower button shows a rewarded video and the upper one, at y = 230, a video interstitial.
    Click(570, 330);
    ASSERT_EQ(unity.calls.back(), "Show rewardedVideo with result");
    unity.Report(ShowResult::Finished);
    Click(570, 230);
    ASSERT_EQ(unity.calls.back(), "Show default with result");
    unity.Report(ShowResult::Finished);
    // Both completions are still waiting out their 0.1 s when the second advert is shown, so the
    // journal has the two shows first and then the two completions.
    Run(0.2);
    EXPECT_EQ(journal, (Journal{"onShowAd ads UnityAdsRewarded", "onShowAd ads UnityAdsVideo",
                                "onAdComplete ads UnityAdsRewardedComplete",
                                "onAdComplete ads UnityAdsVideoComplete"}));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Rewarded Video Finish"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Video Interstitial Finish"));
}
