/*
 * Checks what the bridge hands to Java by installing a recorder in place of the Android interop
 * and inspecting the calls it collects. The base fixture holds those calls, the captured log that
 * refusals are checked against, and the scene that advances the screenshot routine. Picture
 * arguments are decoded from their PNG bytes and compared by size and pixel. The screenshot
 * fixture adds a headless device and steps whole frames, because a requested screenshot is sent
 * only in a later frame than the one it shows.
 */
#include "services/WeChatBridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/io/LogCapture.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/services/PngPicture.h"

namespace {

using engine::LogLevel;
using engine::RgbImage;
using platformtest::JavaCall;
using platformtest::RecordingAndroidInterop;
using servicestest::PngPicture;
using servicestest::Rgb;
using Types = std::vector<std::string>;

constexpr Rgb kGround{30, 60, 200}, kTopRow{0, 200, 0}, kBottomStrip{220, 0, 0};

RgbImage Filled(int width, int height, Rgb colour) {
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.rgb.insert(image.rgb.end(),
                         {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                          static_cast<std::uint8_t>(colour.b)});
    return image;
}

class WeChatBridgeTest : public testing::Test {
protected:
    void SetUp() override { RecordingAndroidInterop::Install(calls); }
    void TearDown() override {
        // Takes the recorder out while the call list still exists: TearDown runs before the
        // fixture's members are destroyed.
        engine::platform::AndroidInterop::Install(nullptr);
        // The screen size is shared by the whole process and one screenshot test sets it to
        // 1080×1920, so it is put back here for whichever test follows.
        engine::Screen::SetSize(720, 1280);
    }

    // The one call recorded, checked against the entry class, method and argument types.
    const JavaCall& OnlyCall(const std::string& method, const Types& types) {
        EXPECT_EQ(calls.size(), 1u);
        // The expectation above does not stop the test, so with no call recorded a static empty
        // one is returned, which keeps the reference valid in the caller.
        if (calls.empty()) {
            static const JavaCall none;
            return none;
        }
        // The result refers into the list: clearing it, or recording another call, can leave the
        // reference dangling, so callers finish reading it first.
        const JavaCall& call = calls.front();
        EXPECT_EQ(call.className, WeChatBridge::kEntryClass);
        EXPECT_EQ(call.method, method);
        EXPECT_EQ(call.ArgTypes(), types);
        return call;
    }

    std::vector<JavaCall> calls;
    engine::LogCapture log;
    engine::Scene scene;
};

TEST_F(WeChatBridgeTest, InitRegistersAWellFormedAppIdAndRefusesOthersNamingThem) {
    struct Case {
        const char* appID;
        bool registered;
    };
    // An accepted id is a lower-case "wx" followed by exactly 16 hex digits of either case. The
    // refused ones are empty, one digit short, one digit long, hold a "g", or have a wrong prefix.
    const Case cases[] = {
        {"wx0123456789abcdef", true},   {"wx0123456789ABCDEF", true},  {"", false},
        {"wx0123456789abcde", false},    // 15 digits
        {"wx0123456789abcdef0", false},  // 17 digits
        {"wx0123456789abcdeg", false},  {"WX0123456789abcdef", false}, {"ab0123456789abcdef", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appID);
        calls.clear();
        WeChatBridge::Init(c.appID);
        if (c.registered) {
            EXPECT_EQ(OnlyCall("registerApp", {"String"}).Arg<std::string>(0), c.appID);
        } else {
            EXPECT_TRUE(calls.empty());
            // The log is not cleared between cases, but the quoted id ties the warning to its own
            // case: the closing quote keeps the 15-digit id from matching a longer one.
            EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("app id \"") + c.appID + "\""));
        }
    }
}

TEST_F(WeChatBridgeTest, ALinkCardCarriesItsTextsThePngThumbnailAndTheTimelineFlag) {
    for (const bool timeline : {false, true}) {
        SCOPED_TRACE(timeline);
        calls.clear();
        // Unequal sides, 4 by 3, let the size checks below catch a swapped width and height.
        WeChatBridge::ShareURL("字林奇旅", "猜成语、猜电影", Filled(4, 3, kGround), "https://example.com/g",
                               timeline);
        const JavaCall& call = OnlyCall("shareURL", {"String", "String", "byte[]", "String", "boolean"});
        // A wrong argument count has already been reported by the type check, and reading
        // arguments by index would then go past the end.
        if (call.args.size() != 5) continue;
        EXPECT_EQ(call.Arg<std::string>(0), "字林奇旅");
        EXPECT_EQ(call.Arg<std::string>(1), "猜成语、猜电影");
        const PngPicture thumb = PngPicture::Decode(call.Arg<std::vector<std::uint8_t>>(2));
        EXPECT_EQ(thumb.width, 4);
        EXPECT_EQ(thumb.height, 3);
        EXPECT_EQ(call.Arg<std::string>(3), "https://example.com/g");
        EXPECT_EQ(call.Arg<bool>(4), timeline);
    }

    calls.clear();
    // A missing thumbnail does not stop a link card: it still goes out, with an empty byte array
    // and a warning, whereas a picture share without a picture is dropped.
    WeChatBridge::ShareURL("字林奇旅", "猜成语、猜电影", {}, "https://example.com/g", false);
    EXPECT_TRUE(OnlyCall("shareURL", {"String", "String", "byte[]", "String", "boolean"})
                    .Arg<std::vector<std::uint8_t>>(2)
                    .empty());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "link \"https://example.com/g\" is shared without a thumbnail"));
}

TEST_F(WeChatBridgeTest, APictureGoesAsPngWithTheTimelineFlagAndAnEmptyOneNotAtAll) {
    WeChatBridge::ShareImage(Filled(5, 2, kTopRow), true);
    const JavaCall& call = OnlyCall("shareImage", {"byte[]", "boolean"});
    const PngPicture picture = PngPicture::Decode(call.Arg<std::vector<std::uint8_t>>(0));
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 2);
    // Column 4 of row 1 is the last pixel of a 5×2 picture, so the data must have arrived up to
    // its end.
    EXPECT_EQ(picture.At(4, 1), kTopRow);
    EXPECT_TRUE(call.Arg<bool>(1));

    calls.clear();
    WeChatBridge::ShareImage({}, false);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "an empty picture is not shared"));
}

// The frame loop's order: update, draw, present, end of frame.
class ScreenshotTest : public WeChatBridgeTest {
protected:
    void DrawnFrame() {
        scene.Frame(1.0 / 60.0);
        SDL_Renderer* renderer = device->Renderer();
        device->Clear(engine::Color::FromBytes(kGround.r, kGround.g, kGround.b));
        Paint(renderer, kTopRow, {0, 0, kWidth, 1});
        // The strip covers the rows that the bridge cuts off. With the 1720 rows expected below,
        // that is 1920 - 200, so red starts at row 1720.
        Paint(renderer, kBottomStrip,
              {0, kHeight - WeChatBridge::kScreenshotCut, kWidth, WeChatBridge::kScreenshotCut});
        device->Present();
        scene.EndFrame();
    }
    static void Paint(SDL_Renderer* renderer, Rgb colour, SDL_Rect area) {
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour.r), static_cast<Uint8>(colour.g),
                               static_cast<Uint8>(colour.b), 255);
        SDL_RenderFillRect(renderer, &area);
    }

    static constexpr int kWidth = 1080, kHeight = 1920;
    std::unique_ptr<engine::RenderDevice> device =
        engine::RenderDevice::Create({.headless = true, .width = kWidth, .height = kHeight});
    int completed = 0;
};

TEST_F(ScreenshotTest, TheFrameLessItsBottomStripIsSharedAFrameAfterItWasDrawnThenTheCallerHearsOfIt) {
    engine::Screen::SetSize(kWidth, kHeight);
    // The request comes before any frame is drawn: the first frame supplies the picture, and the
    // second sends it and runs the callback.
    WeChatBridge::ShareScreenshot(true, [this] { ++completed; });
    DrawnFrame();
    EXPECT_TRUE(calls.empty()) << "shared one frame after the capture";
    EXPECT_EQ(completed, 0);

    DrawnFrame();
    EXPECT_EQ(completed, 1);
    const JavaCall& call = OnlyCall("shareImage", {"byte[]", "boolean"});
    const PngPicture shot = PngPicture::Decode(call.Arg<std::vector<std::uint8_t>>(0));
    // The size checks are fatal because the pixel reads below would fall outside a smaller
    // picture.
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 1720);
    EXPECT_EQ(shot.At(0, 0), kTopRow) << "the top edge is kept";
    // Row 1719 is the last one above the strip, so ground colour here shows that the cut is
    // neither a row short nor taken from the top.
    EXPECT_EQ(shot.At(1079, 1719), kGround) << "the bottom strip is left out";
    EXPECT_TRUE(call.Arg<bool>(1));

    // A second share reuses the bridge the first one made.
    WeChatBridge::ShareScreenshot(false, {});
    // Two frames are needed again, one to capture and one to send. The request passed an empty
    // callback, which the routine has to accept.
    DrawnFrame();
    DrawnFrame();
    // The list was not cleared, so it holds the first share as well as this one.
    EXPECT_EQ(calls.size(), 2u);
    std::size_t bridges = 0;
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i)
        bridges += scene.TopLevelAt(i)->Name() == "WeChatBridge";
    EXPECT_EQ(bridges, 1u);
}

TEST_F(ScreenshotTest, OnTheDesktopNothingIsSentButTheRoutineStillCompletes) {
    calls.clear();
    // Replaces the recorder from SetUp with one whose second argument is false, the case in which
    // no call may reach Java.
    RecordingAndroidInterop::Install(calls, false);
    WeChatBridge::Init("wx0123456789abcdef");
    WeChatBridge::ShareURL("字林奇旅", "猜成语、猜电影", Filled(2, 2, kGround), "https://example.com/g",
                           false);
    WeChatBridge::ShareImage(Filled(2, 2, kGround), false);
    WeChatBridge::ShareScreenshot(false, [this] { ++completed; });
    DrawnFrame();
    DrawnFrame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(completed, 1);
}

// Without a device, or on a screen no taller than the strip, there is nothing to capture.
TEST_F(WeChatBridgeTest, WithNothingToCaptureTheRoutineSharesNothingAndStillCompletes) {
    int completed = 0;
    WeChatBridge::ShareScreenshot(false, [&] { ++completed; });
    scene.RunFor(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "there is no screen to capture"));

    // A 200-row screen is exactly as tall as the strip, so 200 - 200 leaves no rows. This is the
    // boundary case, not merely a small screen.
    auto device = engine::RenderDevice::Create({.headless = true, .width = 320, .height = 200});
    WeChatBridge::ShareScreenshot(false, [&] { ++completed; });
    scene.RunFor(0.1);
    // The counter runs on from the first half, so 2 means that each request completed exactly
    // once.
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a 320×200 screen leaves nothing to capture"));
}

}  // namespace
