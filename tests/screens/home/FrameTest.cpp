// The frame and its resource bar: the anchor rule on 3:4 and wider screens and after a resize, the two
// layouts, the debug switch's ten taps, and the numbers the bar shows.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdSetting.h"
#include "base/NotificationCenter.h"
#include "content/PlayerData.h"
#include "engine/input/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "screens/home/Frame.h"
#include "screens/home/FrameTemplate.h"
#include "tests/screens/home/HomeTest.h"

namespace {

using engine::Node;
using engine::Rect;

constexpr double kLayoutSeconds = 0.5;  // every layout move has ended well within this

struct FrameTest : hometest::HomeTest {
    ::Frame* frame = nullptr;  // the fixture's Frame() runs a frame

    // The frame as the root page wakes it, on a screen of this size; its first frame places it.
    ::Frame& Wake(int screenWidth = 720, int screenHeight = 1280) {
        engine::Screen::SetSize(screenWidth, screenHeight);
        Node& node = FrameTemplate::Build(*uiRoot);
        node.SetActive(true);
        Frame();
        frame = node.GetComponent<::Frame>();
        return *frame;
    }
    void Post(NotificationID id) {
        NotificationCenter::Instance().Notify(id);
        Run(kLayoutSeconds);
    }
    static Rect RectOf(const engine::Ref<Node>& node) {
        return node->GetComponent<engine::Widget>()->WorldRect();
    }
    static int DepthOf(const engine::Ref<Node>& node) { return node->GetComponent<engine::Widget>()->depth; }
    static float Top(const engine::Ref<Node>& node) { return RectOf(node).y + RectOf(node).height; }
    engine::Label& Gold() const {
        return *frame->resourceBar->FindChild("gold_num")->GetComponent<engine::Label>();
    }
    engine::Label& Stars() const {
        return *frame->resourceBar->FindChild("star_num")->GetComponent<engine::Label>();
    }
};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

}  // namespace

// 2048 / 1536 is 3:4 exactly, which is not wider than 3:4; 2000 / 1536 is. Both backdrops then span the
// visible width (1280 × 1536 / 2000 = 983.04), blue from the top edge to 704 below the bottom edge,
// green_bg from 257 above the top edge to 447 below the bottom edge. A screen narrower than the design's
// 9:16 shows 1600 units of height at 1080 × 2400: the backdrops reach its bottom edge the same way.
TEST_F(FrameTest, ScreensWiderThanThreeByFourOrTallerThanTheDesignStretchTheBackdropsOverTheVisibleArea) {
    struct Case {
        int width, height;
        Rect blue, green;
    };
    const float visible = 1280.0f * 1536 / 2000;
    const Case cases[] = {
        {1536, 2048, {-500, 640 - 1984, 1000, 1984}, {-500, 920 - 1984, 1000, 1984}},
        {1536, 2000, {-visible / 2, -640 - 704, visible, 1984}, {-visible / 2, -640 - 447, visible, 1984}},
        {1080, 2400, {-360, -800 - 704, 720, 2304}, {-360, -800 - 447, 720, 2304}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Wake(c.width, c.height);
        ExpectRect(RectOf(frame->blue), c.blue);
        ExpectRect(RectOf(frame->green_bg), c.green);
        const float bottom = -engine::UIRoot::Current()->VisibleHeight() / 2;
        EXPECT_NEAR(frame->blue->FindChild("hills")->WorldPosition().y, bottom + 150, 0.01f)
            << "the hills stand on the bottom edge";
        frame->GetNode().Destroy();
    }
}

TEST_F(FrameTest, EachLayoutBringsItsBackdropToTheFrontAndMovesTheLogoAndTheBar) {
    Wake();
    const float logoHeight = RectOf(frame->logo).height;
    struct Layout {
        NotificationID id;
        float blueTop, greenTop, logoTop;
        int blueDepth, greenDepth;
        bool bar;
    };
    const Layout layouts[] = {
        {NotificationID::FRAME_OTHER, 1040, 640, 640, 0, 1, true},
        {NotificationID::FRAME_HOME, 640, 920, 640 + logoHeight, 1, 0, false},
        {NotificationID::FRAME_OTHER, 1040, 640, 640, 0, 1, true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(static_cast<int>(layout.id));
        Post(layout.id);
        EXPECT_FLOAT_EQ(Top(frame->blue), layout.blueTop);
        EXPECT_FLOAT_EQ(Top(frame->green_bg), layout.greenTop);
        EXPECT_FLOAT_EQ(Top(frame->logo), layout.logoTop);
        EXPECT_EQ(DepthOf(frame->blue), layout.blueDepth);
        EXPECT_EQ(DepthOf(frame->green_bg), layout.greenDepth);
        EXPECT_EQ(frame->resourceBar->ActiveInHierarchy(), layout.bar);
    }
}

// A window made wider mid-way: the backdrops cover it again, and the inner layout stays as it was.
TEST_F(FrameTest, AResizedScreenIsCoveredAgainInTheCurrentLayout) {
    Wake();
    Post(NotificationID::FRAME_OTHER);
    engine::Screen::SetSize(2560, 1440);
    Frame();
    const float visible = 1280.0f * 2560 / 1440;
    ExpectRect(RectOf(frame->green_bg), {-visible / 2, 640 - 1984, visible, 1984});
    ExpectRect(RectOf(frame->blue), {-visible / 2, 1040 - 1984, visible, 1984});
    EXPECT_FLOAT_EQ(frame->GetComponent<engine::Widget>()->width, visible);
    EXPECT_EQ(DepthOf(frame->green_bg), 1);
    EXPECT_FLOAT_EQ(Top(frame->logo), 640);
}

TEST_F(FrameTest, EveryTenthTapOnTheDebugAreaTogglesTheAdStatusOverlay) {
    Wake();
    Post(NotificationID::FRAME_OTHER);  // the logo, and the area in it, hang into the screen
    const Node& debug = *frame->debug;
    bool& overlay = AdSetting::Get().debugUI;
    ASSERT_FALSE(overlay);
    for (int tap = 1; tap <= 20; ++tap) {
        Tap(debug);
        EXPECT_EQ(overlay, tap >= 10 && tap < 20) << "after tap " << tap;
    }
    EXPECT_EQ(frame->clickNum, 0);
}

TEST_F(FrameTest, TapsOnANodeNotNamedDebugDoNotCount) {
    Wake();
    Post(NotificationID::FRAME_OTHER);
    frame->debug->SetName("logo_area");
    for (int tap = 0; tap < 10; ++tap) Tap(*frame->debug);
    EXPECT_FALSE(AdSetting::Get().debugUI);
    EXPECT_EQ(frame->clickNum, 0);
}

TEST_F(FrameTest, TheBarShowsTheStoredTotalsWhenShownAndThenWhatTheBarNotificationsSay) {
    PlayerData& player = PlayerData::Instance();
    player.Crystal(77);
    for (int level = 0; level < 10; ++level) player.SetFinish(1, 0, level);
    ASSERT_GT(player.StarNum(), 0);
    Wake();
    Post(NotificationID::FRAME_OTHER);
    EXPECT_EQ(Gold().text(), "77");
    EXPECT_EQ(Stars().text(), std::to_string(player.StarNum()));

    NotificationCenter::Instance().Notify(NotificationID::BAR_CRYSTAL_CHANGE, 25);
    NotificationCenter::Instance().Notify(NotificationID::BAR_STAR_CHANGE, 7);
    EXPECT_EQ(Gold().text(), "25") << "the posted number, not the stored balance";
    EXPECT_EQ(Stars().text(), "7");

    Post(NotificationID::FRAME_HOME);
    NotificationCenter::Instance().Notify(NotificationID::BAR_CRYSTAL_CHANGE, 99);
    EXPECT_EQ(Gold().text(), "25") << "a hidden bar does not listen";
    Post(NotificationID::FRAME_OTHER);
    EXPECT_EQ(Gold().text(), "77") << "shown again, it loads the stored totals";
}
