/*
 * Opens the share sheet by its link or image address, taps its buttons, and inspects the Java
 * calls that a recording interop collects instead of passing them to a chat app. A link share is
 * complete within the tap. A screenshot share needs real drawing: the tap hides the sheet's
 * controls, that frame is rendered without them, and the next frame sends the captured picture and
 * brings them back. The pictures are decoded from PNG so that their size and single pixels can be
 * compared.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/UIDrawer.h"
#include "overlays/dialogs/SharePage.h"
#include "services/BuildSettings.h"
#include "services/WeChatBridge.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/overlays/dialogs/DialogPageTest.h"
#include "tests/services/PngPicture.h"

namespace {

using engine::Node;
using engine::PointerEvent;
using platformtest::JavaCall;
using servicestest::PngPicture;
using servicestest::Rgb;
using Bytes = std::vector<std::uint8_t>;

// The defaulted comparison lets EXPECT_EQ compare width and height in one go.
struct Size {
    int width, height;
    friend bool operator==(Size, Size) = default;
};
Size PngSize(const Bytes& png) {
    const PngPicture picture = PngPicture::Decode(png);
    return {picture.width, picture.height};
}

// The sheet over nothing but the frame's clear colour, drawn and presented each frame as the game loop does,
// and a chat app that records what it is asked to share.
class SharePageTest : public dialogstest::DialogPageTest {
protected:
    void SetUp() override {
        DialogPageTest::SetUp();
        // The interop writes into `calls`, a member of this fixture, so TearDown has to uninstall
        // it before the fixture goes away.
        platformtest::RecordingAndroidInterop::Install(calls);
    }
    void TearDown() override { engine::platform::AndroidInterop::Install(nullptr); }

    SharePage& OpenSheet(const char* address) {
        return Open<SharePage>(CmdType::SlideIn, address, "SharePage");
    }

    // The order matters: input is routed and the scene updated before drawing, so a control hidden
    // by a tap is already absent from the picture of that same frame. EndFrame comes after
    // Present, when the frame's picture is complete.
    void DrawnFrame(std::initializer_list<PointerEvent> events = {}) {
        engine::Input::BeginFrame();
        for (const PointerEvent& event : events) engine::Input::Feed(event);
        engine::EventRouter::Process(scene);
        scene.Frame(1.0 / 60.0);
        device->Clear(kGround);
        engine::UIDrawer::Draw(scene, *device);
        device->Present();
        scene.EndFrame();
    }
    // Press and release take a frame each. The click arrives with the release, so the second
    // frame's picture is the first without the controls.
    void DrawnTap(const Node& node) {
        DrawnFrame({Mouse(PointerEvent::Kind::Down, node.WorldPosition())});
        DrawnFrame({Mouse(PointerEvent::Kind::Up, node.WorldPosition())});
    }
    bool ControlsShown(const SharePage& sheet) const {
        return sheet.bg->ActiveSelf() && sheet.friends_btn->ActiveSelf() && sheet.circles_btn->ActiveSelf();
    }

    // Kept as bytes beside the engine colour so that decoded pixels can be compared exactly.
    static constexpr Rgb kGroundRgb{10, 200, 30};
    const engine::Color kGround = engine::Color::FromBytes(kGroundRgb.r, kGroundRgb.g, kGroundRgb.b);
    std::unique_ptr<engine::RenderDevice> device =
        engine::RenderDevice::Create({.headless = true, .width = 720, .height = 1280});
    std::vector<JavaCall> calls;
};

TEST_F(SharePageTest, ALinkShareSendsTheGamesCardAndClosesTheSheetAtOnce) {
    struct Case {
        // A pointer to member lets one loop serve both buttons: the friends button must send false
        // as the last argument, the circles button true.
        engine::Ref<Node> SharePage::*button;
        bool timeline;
    };
    for (const Case c : {Case{&SharePage::friends_btn, false}, Case{&SharePage::circles_btn, true}}) {
        SCOPED_TRACE(c.timeline);
        // The size check below counts this round's calls only.
        calls.clear();
        SharePage& sheet = OpenSheet("SharePage/URL");
        // The parentheses are needed, because unary * binds tighter than .* and would be applied
        // to the sheet first.
        Tap(*(sheet.*c.button));

        ASSERT_EQ(calls.size(), 1u);
        const JavaCall& call = calls.front();
        EXPECT_EQ(call.className, WeChatBridge::kEntryClass);
        EXPECT_EQ(call.method, "shareURL");
        ASSERT_EQ(call.ArgTypes(),
                  (std::vector<std::string>{"String", "String", "byte[]", "String", "boolean"}));
        EXPECT_EQ(call.Arg<std::string>(0), "字林奇旅");
        EXPECT_EQ(call.Arg<std::string>(1), "猜成语、猜电影");
        EXPECT_EQ(PngSize(call.Arg<Bytes>(2)), (Size{SharePage::kThumbnailSide, SharePage::kThumbnailSide}));
        // Without this the next comparison would also hold if both addresses were empty.
        EXPECT_FALSE(BuildSettings::Get().WebsiteURL.empty());
        EXPECT_EQ(call.Arg<std::string>(3), BuildSettings::Get().WebsiteURL);
        EXPECT_EQ(call.Arg<bool>(4), c.timeline);

        EXPECT_FALSE(rootPage->currentPopup) << "sliding out already";
        Run(kTransitionSeconds);
        EXPECT_FALSE(Shown("SharePage"));
    }
}

TEST_F(SharePageTest, AScreenshotShareHidesTheSheetsControlsFromThePictureUntilTheChatAppIsDone) {
    SharePage& sheet = OpenSheet("SharePage/Image");
    const Node& button = *sheet.circles_btn;
    // The button's upper part: its lower part lies in the strip a screenshot leaves out.
    const engine::ScreenPoint onButton =
        engine::Camera::Main()->WorldToScreen(button.WorldPosition() + engine::Vec3{0, 80, 0});
    // The plain Tap would not do here, since the capture needs frames that are drawn and
    // presented.
    DrawnTap(button);
    EXPECT_FALSE(sheet.bg->ActiveSelf());
    EXPECT_FALSE(sheet.friends_btn->ActiveSelf());
    EXPECT_FALSE(sheet.circles_btn->ActiveSelf());
    EXPECT_TRUE(calls.empty()) << "the capture is shared a frame after it was drawn";
    EXPECT_TRUE(Shown("SharePage"));

    DrawnFrame();
    // The second frame does three things at once: it shares the picture, restores the controls and
    // starts closing the sheet.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().method, "shareImage");
    ASSERT_EQ(calls.front().ArgTypes(), (std::vector<std::string>{"byte[]", "boolean"}));
    EXPECT_TRUE(calls.front().Arg<bool>(1));
    // The width is the device's full 720; only the height is reduced, by the strip that is cut
    // off.
    EXPECT_EQ(PngSize(calls.front().Arg<Bytes>(0)), (Size{720, 1280 - WeChatBridge::kScreenshotCut}));
    EXPECT_TRUE(ControlsShown(sheet));
    EXPECT_FALSE(rootPage->currentPopup) << "sliding out";
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("SharePage"));

    // What the chat app got: the bare ground where the button and the veil were.
    const PngPicture picture = PngPicture::Decode(calls.front().Arg<Bytes>(0));
    // Guards the pixel reads below, which take x = 360, the middle of 720, as a valid column.
    ASSERT_EQ(picture.width, 720);
    EXPECT_EQ(picture.At(static_cast<int>(onButton.x), static_cast<int>(onButton.y)), kGroundRgb);
    EXPECT_EQ(picture.At(360, 900), kGroundRgb);
}

TEST_F(SharePageTest, TheVeilAndTheBackKeyCloseTheSheetButATapOnTheSheetItselfDoesNot) {
    SharePage& sheet = OpenSheet("SharePage/URL");
    // The sheet is a child of the veil, so this shows that a tap on the child is not taken for one
    // on its parent.
    Tap(*sheet.bg->FindChild("sheet"));
    EXPECT_TRUE(rootPage->currentPopup) << "the sheet between its buttons is not the veil";
    Tap(*sheet.bg);  // the veil's centre lies below the sheet
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("SharePage"));
    // Closing without choosing a button must not share anything; the same is checked for the image
    // sheet below.
    EXPECT_TRUE(calls.empty());

    OpenSheet("SharePage/Image");
    PressBack();
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("SharePage"));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
