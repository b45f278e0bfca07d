/*
 * Drives the promotion banner from its JSON settings to the pixels on a headless screen.
 * ShowPromotion stores the date and starts a download from a web server inside the test, scene
 * frames run until the picture has arrived, and drawn frames then slide it in over the game. Taps
 * go through the ImGui layer, and a fake desktop records the links that get opened. The date in
 * Prefs decides whether a check downloads at all, so tests that show several banners in a row
 * reset it before each one.
 */
#include "services/Promotion.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/io/Prefs.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "tests/engine/platform/RecordingSystemServices.h"
#include "tests/services/PngPicture.h"
#include "tests/support/GameTest.h"
#include "tests/support/SdlEvents.h"

namespace {

using sdltest::MouseButton;

using namespace std::chrono_literals;
using engine::LogLevel;
using servicestest::Rgb;
using Clock = std::chrono::system_clock;

// PNG is lossless and the picture is one flat colour, so pixels inside it can be compared with
// kBanner exactly, even after scaling.
constexpr Rgb kGame{0, 128, 0}, kBanner{250, 120, 0};
constexpr const char* kLink = "https://example.com/game";

// The banner on a 1080×1920 screen: a 1000×500 picture fits 95 % of the width.
constexpr float kScale = 1080 * 0.95f / 1000;
// kScale is 1.026, which makes the picture 1026 by 513 pixels. Its top therefore rests at (1920 -
// 513) / 2 = 703.5, with 27 pixels free on either side.
constexpr float kRestY = (1920 - 500 * kScale) / 2;
constexpr float kHiddenY = 1920 + 30;

// Encodes the 1000 by 500 picture, three bytes per pixel, and returns the file as a string because
// that is what the server's set_content takes. The string keeps its length, so zero bytes inside
// the PNG do no harm.
std::string BannerPng() {
    engine::RgbImage picture{1000, 500, {}};
    for (int i = 0; i < 1000 * 500; ++i)
        picture.rgb.insert(picture.rgb.end(),
                           {static_cast<std::uint8_t>(kBanner.r), static_cast<std::uint8_t>(kBanner.g),
                            static_cast<std::uint8_t>(kBanner.b)});
    const std::vector<std::uint8_t> png = picture.EncodePng();
    return {png.begin(), png.end()};
}

// The local date and time as "PromotionDate" keeps it.
std::string DateText(Clock::time_point when) {
    const std::time_t seconds = Clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // Month first, 24-hour and zero-padded, 19 characters in all. Fractions of a second are lost,
    // which is why the tests that compare with the present moment accept two neighbouring seconds.
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

// The shipped content on a 1080×1920 headless screen whose game is plain green, an ImGui layer for the
// banner, a desktop that records what it opens, and a local web server with the pictures.
class PromotionTest : public gametest::GameTest {
protected:
    PromotionTest() {
        platformtest::RecordingSystemServices::Install(desktop);
        Promotion::UseLayer(layer.get());
        // The server calls its handlers on threads of its own, so they touch just the atomic
        // counter and the constant picture text.
        server.Get("/banner.png", [this](const httplib::Request&, httplib::Response& response) {
            ++bannerDownloads;
            response.set_content(banner, "image/png");
        });
        server.Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>a page</body></html>", "text/html");
        });
        // Starts like a PNG file but has no valid rest, so it passes the check of the format and
        // fails later, while the picture is being read. The HTML page above fails at the first of
        // these steps.
        server.Get("/broken.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of a PNG file",
                                 "image/png");
        });
        server.set_keep_alive_max_count(1);  // stopping the server then waits for no idle connection
        // The system picks a free port, so parallel runs do not collide. Binding happens before
        // the thread starts, so the port is known by the time a test builds a URL.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        // Waits until the listener is up, so that neither a first download nor an early stop in
        // the destructor races with its start.
        RunUntil([this] { return server.is_running(); });
    }
    ~PromotionTest() override {
        Promotion::UseLayer(nullptr);
        Promotion::ResetForTests();
        engine::platform::SystemServices::Install(nullptr);
        // Stopping makes listen_after_bind return, which lets the join below finish. Without the
        // join, destroying a thread that is still joinable would end the whole test program.
        server.stop();
        listener.join();
        layer.reset();  // before the device
    }

    // The remote configuration's "ad" text for a picture on the local server.
    std::string Ad(const std::string& path, const std::string& link = kLink,
                   const std::string& more = "") const {
        // The parts are pasted in without escaping. The extra text goes in directly after the
        // link's closing quote, so it has to bring its own comma, as in , "interval": "5".
        return R"({"source": ")" + Url(path) + R"(", "url": ")" + link + '"' + more + "}";
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Looks the component up anew at each call and gives null as long as the scene has no
    // BuildSettings node or that node has no Promotion.
    Promotion* Banner() const {
        const engine::Node* node = scene.Find("BuildSettings");
        return node ? node->GetComponent<Promotion>() : nullptr;
    }
    // Scene frames without drawing, for the download to arrive; the guard only matters when it is broken.
    bool RunUntil(const std::function<bool()>& condition) {
        // The condition is asked before the first frame, so one that already holds costs no frame,
        // and once more after the loop, so one that came true in the last frame still counts.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        return condition();
    }
    bool AwaitBanner() {
        // Stops at the first frame in which the banner is visible, so the first test can still
        // find the picture at its starting place below the screen.
        return RunUntil([this] { return Banner() && Banner()->isVisible(); });
    }
    // Frames of 1/60 s, each drawn with the banner over the game.
    void DrawnFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
            // Clearing to the game's green first gives the half-transparent box a known colour to
            // darken; otherwise it would darken its own previous frame again.
            device->Clear(engine::Color{0, 128 / 255.f, 0, 1});
            layer->BeginFrame(1.f / 60);
            layer->EndFrame();
        }
    }
    // In the frame drawn last.
    Rgb PixelAt(float x, float y) const {
        const engine::RgbImage frame = device->Capture();
        // The coordinates are cut to whole numbers before the row is multiplied by the width. With
        // y = 1171.5, multiplying first would move the sample half a row, 540 pixels, to the side.
        // The point must lie inside the frame, as nothing checks it here.
        const auto* p =
            &frame.rgb[(static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    // A press and a release at one point, each in a drawn frame of its own; whether ImGui took them.
    bool Click(float x, float y) {
        const bool pressTaken =
            layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y)));
        // The press gets a frame before the release comes, so ImGui sees the button held down over
        // an item and can then recognise the tap when it is let go.
        DrawnFrames(1);
        const bool releaseTaken =
            layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y)));
        DrawnFrames(1);
        return pressTaken && releaseTaken;
    }
    // The banner visible until 0.5 s after the tap, then gone from the layer.
    void ExpectHiddenHalfASecondLater() {
        // Call this directly after the tap, since it counts frames from there. At 1/60 s a frame,
        // 28 frames are 0.47 s and the 3 further ones make 0.52 s, so the half second of 30 frames
        // falls between the two checks.
        DrawnFrames(28);
        EXPECT_TRUE(Banner()->isVisible());
        EXPECT_GT(Banner()->layout().imageWindowRect.y, kRestY + 100) << "sliding down";
        DrawnFrames(3);
        EXPECT_FALSE(Banner()->isVisible());
        EXPECT_EQ(layer->PanelCount(), 0u);
    }

    std::unique_ptr<engine::RenderDevice> device =
        engine::RenderDevice::Create({.headless = true, .width = 1080, .height = 1920});
    // Built on the device, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::unique_ptr<engine::ImGuiLayer> layer = std::make_unique<engine::ImGuiLayer>(*device);
    platformtest::FakeDesktop desktop;
    const std::string banner = BannerPng();
    std::atomic<int> bannerDownloads{0};
    httplib::Server server;
    int port = 0;
    std::thread listener;
};

TEST_F(PromotionTest, TheFirstCheckDownloadsThePictureAndSlidesItUpToTheMiddleOfTheScreen) {
    const Clock::time_point before = Clock::now();
    Promotion::ShowPromotion(Ad("/banner.png"));
    const std::string stored = engine::Prefs().GetString(Promotion::kDateKey);
    // The clock may pass into the next second between the reading above and the moment the date is
    // stored, so both seconds are right.
    EXPECT_TRUE(stored == DateText(before) || stored == DateText(before + 1s)) << stored;
    ASSERT_TRUE(AwaitBanner());

    const Promotion& promotion = *Banner();
    EXPECT_EQ(promotion.GetNode().Parent(), nullptr) << "a scene without the node gets one at its top";
    const Promotion::Layout& layout = promotion.layout();
    EXPECT_NEAR(layout.imageWindowRect.width / 1000, 1.026, 1e-5) << "the scale";
    EXPECT_NEAR(layout.imageWindowRect.width, 1026, 0.01);
    EXPECT_NEAR(layout.imageWindowRect.height, 513, 0.01);
    EXPECT_NEAR(layout.imageRect.width, 1026, 0.01);
    EXPECT_NEAR(layout.imageRect.height, 513, 0.01);
    EXPECT_NEAR(layout.showPosition.x, 27, 0.01);
    EXPECT_NEAR(layout.showPosition.y, 703.5, 0.01);
    EXPECT_EQ(layout.hidePosition, (Promotion::Position{layout.showPosition.x, kHiddenY}));
    EXPECT_EQ(layout.targetWindowPosition, layout.showPosition);
    EXPECT_EQ(layout.imageWindowRect.x, layout.showPosition.x);
    EXPECT_EQ(layout.imageWindowRect.y, kHiddenY) << "it starts below the screen";
    // The two buttons use different coordinates. The close button is placed on the screen, at 27 +
    // 10 = 37, while the badge is placed inside the picture: 1026 - 70 - 10 = 946 across and 513 -
    // 70 - 10 = 433 down.
    EXPECT_NEAR(layout.closeWindowRect.x, 37, 0.01);
    EXPECT_EQ(layout.closeWindowRect.width, 70);
    EXPECT_NEAR(layout.confirmImageRect.x, 946, 0.01);
    EXPECT_NEAR(layout.confirmImageRect.y, 433, 0.01);
    EXPECT_EQ(layout.confirmImageRect.width, 70);

    // Each frame covers a tenth of the way left.
    DrawnFrames(1);
    // The way is 1950 - 703.5 = 1246.5 pixels. One frame leaves nine tenths of it, so the top is
    // at about 1825.4; after ten frames about 35 % is left, at about 1138; after 120 it is less
    // than a hundredth of a pixel.
    EXPECT_NEAR(layout.imageWindowRect.y, kRestY + (kHiddenY - kRestY) * 0.9f, 0.01);
    DrawnFrames(9);
    EXPECT_NEAR(layout.imageWindowRect.y, kRestY + (kHiddenY - kRestY) * std::pow(0.9f, 10.f), 0.05);
    DrawnFrames(110);
    EXPECT_NEAR(layout.imageWindowRect.y, kRestY, 0.5);
    EXPECT_NEAR(layout.closeWindowRect.y, layout.imageWindowRect.y + 513 - 70 - 10, 0.01);

    EXPECT_EQ(PixelAt(540, 960), kBanner);
    EXPECT_EQ(PixelAt(28, 705), kBanner) << "the top-left corner";
    // This point lies above the picture, where just the box covers the game: green 128 comes out
    // as about 64, half as bright.
    const Rgb dimmed = PixelAt(540, 400);
    EXPECT_EQ(dimmed.r, 0);
    EXPECT_NEAR(dimmed.g, 64, 2) << "the box over the screen";
    // Both samples are taken 35 pixels into a 70-pixel square, at its centre.
    EXPECT_NE(PixelAt(37 + 35, kRestY + 513 - 10 - 35), kBanner) << "the close button";
    EXPECT_NE(PixelAt(27 + 946 + 35, kRestY + 433 + 35), kBanner) << "the badge";
}

TEST_F(PromotionTest, ASecondCheckWithinTheIntervalNeitherDownloadsNorDisturbsTheBannerShowing) {
    Promotion::ShowPromotion(Ad("/banner.png"));
    ASSERT_TRUE(AwaitBanner());
    DrawnFrames(120);
    const std::string stored = engine::Prefs().GetString(Promotion::kDateKey);
    const float restY = Banner()->layout().imageWindowRect.y;

    // The stored date is at most seconds old and the settings name no interval, so the default of
    // 60 minutes still blocks this check.
    Promotion::ShowPromotion(Ad("/banner.png"));
    DrawnFrames(30);
    EXPECT_EQ(bannerDownloads, 1);
    EXPECT_EQ(engine::Prefs().GetString(Promotion::kDateKey), stored);
    EXPECT_TRUE(Banner()->isVisible());
    EXPECT_NEAR(Banner()->layout().imageWindowRect.y, restY, 0.5);
    // A second panel would mean that the repeated check had registered the banner with the layer
    // again.
    EXPECT_EQ(layer->PanelCount(), 1u);
}

TEST_F(PromotionTest, ADownloadStartsOnceTheIntervalInWholeMinutesHasPassedSinceTheLastOne) {
    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> shownAgo;  // nullopt: never shown, or `stored` is kept there
        const char* stored;
        std::string interval;
        bool downloads;
    };
    // Minutes are counted whole, so 59.5 count as 59 and stay below 60, while exactly 60 are
    // enough. The half minute also leaves a slow run time before the result would change. The date
    // in 9999 is a real one, but a clock counting nanoseconds in 64 bits ends in 2262.
    const Case cases[] = {
        {"the first run", std::nullopt, nullptr, "", true},
        {"59.5 minutes of 60", 59min + 30s, nullptr, "", false},
        {"60 minutes of 60", 60min, nullptr, "", true},
        {"4.5 minutes of 5", 4min + 30s, nullptr, R"(, "interval": "5")", false},
        {"5 minutes of 5", 5min, nullptr, R"(, "interval": "5")", true},
        {"an interval that is no integer is 60", 59min + 30s, nullptr, R"(, "interval": "half an hour")",
         false},
        {"an interval given as a number", 30min, nullptr, R"(, "interval": 30)", true},
        {"a stored date that is no date is never", std::nullopt, "02/30/2024 10:00:00", "", true},
        {"a date past the clock's end is never", std::nullopt, "12/31/9999 23:59:59", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An age wins over a literal text, and a row with neither removes the key, so no row
        // inherits the date the previous one stored.
        if (c.shownAgo)
            engine::Prefs().SetString(Promotion::kDateKey, DateText(Clock::now() - *c.shownAgo));
        else if (c.stored)
            engine::Prefs().SetString(Promotion::kDateKey, c.stored);
        else
            engine::Prefs().DeleteKey(Promotion::kDateKey);
        const std::string before = engine::Prefs().GetString(Promotion::kDateKey);

        Promotion::ShowPromotion(Ad("/banner.png", kLink, c.interval));
        const std::string after = engine::Prefs().GetString(Promotion::kDateKey);
        // The date is written when the download starts, not when it ends, so a changed date shows
        // the decision at once and the loop need not wait for pictures.
        EXPECT_EQ(after != before, c.downloads);
        if (c.downloads) {
            // The clock is read after the call here, so the stored second can be the present one
            // or the one before.
            const Clock::time_point now = Clock::now();
            EXPECT_TRUE(after == DateText(now) || after == DateText(now - 1s)) << after << " is now";
        }
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, R"("interval" is "half an hour", not a whole number)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     R"("PromotionDate" holds "02/30/2024 10:00:00", not a date like 01/01/2000 00:00:00)"));
}

TEST_F(PromotionTest, TappingThePictureOpensItsLinkOnlyWhenItMayBeOpenedAndHidesTheBanner) {
    struct Case {
        std::string link;
        bool windowed;
        std::string openError;
        // Whether the desktop was asked to open the link, not whether that worked: the row with
        // "no browser" expects the request to be recorded and the failure to be logged.
        bool opened;
        LogLevel level;
        const char* logged;
    };
    const Case cases[] = {
        {kLink, true, "", true, LogLevel::Warning, nullptr},
        {"http://example.com/game", true, "", true, LogLevel::Warning, nullptr},
        {"file:///etc/passwd", true, "", false, LogLevel::Warning,
         "link \"file:///etc/passwd\" is not an address the game opens here; not opened"},
        {"javascript:alert(1)", true, "", false, LogLevel::Warning,
         "link \"javascript:alert(1)\" is not an address"},
        {"", true, "", false, LogLevel::Warning, "link \"\" is not an address the game opens here"},
        // The desktop has no store app to take these.
        {"market://details?id=com.evil", true, "", false, LogLevel::Warning,
         "link \"market://details?id=com.evil\" is not an address the game opens here"},
        {"MARKET://details?id=com.evil", true, "", false, LogLevel::Warning, "is not an address the game"},
        {kLink, false, "", false, LogLevel::Info, "a headless run opens no link"},
        {kLink, true, "no browser", true, LogLevel::Warning,
         "cannot open the banner's link \"https://example.com/game\": no browser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link + (c.windowed ? "" : " headless") + c.openError);
        desktop.windowed = c.windowed;
        desktop.openError = c.openError;
        desktop.opened.clear();
        // Without this the date stored for the previous row would block the download, and no new
        // banner would come.
        engine::Prefs().DeleteKey(Promotion::kDateKey);
        Promotion::ShowPromotion(Ad("/banner.png", c.link));
        ASSERT_TRUE(AwaitBanner());
        // After 40 frames about 1.5 % of the 1246.5 pixels is left, so the picture's top is some
        // 18 pixels below its resting place and the screen's centre is well inside it.
        DrawnFrames(40);  // over the middle of the screen by then

        EXPECT_TRUE(Click(540, 960));
        EXPECT_EQ(desktop.opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.level, c.logged));
        }
        // The banner goes away after a refused or failed link too, not just after one that opened.
        ExpectHiddenHalfASecondLater();
    }
}

TEST_F(PromotionTest, TheCloseButtonOnlyHidesAndTheBoxOverTheScreenKeepsTapsFromTheGame) {
    Promotion::ShowPromotion(Ad("/banner.png"));
    ASSERT_TRUE(AwaitBanner());
    DrawnFrames(90);

    EXPECT_TRUE(Click(540, 300)) << "the box takes the tap, not the game";
    EXPECT_EQ(PixelAt(540, 960), kBanner) << "the box stays behind the picture";
    // A press on the picture that is let go beside it is no tap, and brings the picture forward.
    EXPECT_TRUE(layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960)));
    DrawnFrames(1);
    // The release lands on the box above the picture, so the item pressed is not the one let go
    // and the link must stay closed.
    EXPECT_TRUE(layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 540, 300)));
    DrawnFrames(1);
    EXPECT_TRUE(Banner()->isVisible());
    EXPECT_TRUE(desktop.opened.empty());

    // Showing again while hiding keeps the banner.
    Banner()->Hide();
    // Ten frames are about 0.17 s, so the half second of hiding is still running when Show is
    // called. The 90 frames after it last 1.5 s, long enough for a hide that was not cancelled to
    // remove the banner.
    DrawnFrames(10);
    Banner()->Show();
    DrawnFrames(90);
    EXPECT_TRUE(Banner()->isVisible());
    EXPECT_NEAR(Banner()->layout().imageWindowRect.y, kRestY, 0.5);

    const Promotion::Layout& layout = Banner()->layout();
    // The press on the picture earlier in this test brought it forward, so this tap also proves
    // that the close button still lies above it.
    EXPECT_TRUE(Click(layout.closeWindowRect.x + 35, layout.closeWindowRect.y + 35))
        << "in front of the picture";
    ExpectHiddenHalfASecondLater();
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(PromotionTest, BadPromotionsShowNothingAndSayWhy) {
    struct Case {
        std::string ad;
        bool downloads;  // the interval restarts
        const char* warning;
    };
    // Settings that cannot be used are refused before the date is stored, so a corrected text can
    // be tried at once. As soon as a download has started, the interval restarts even if the
    // picture turns out to be bad. The server has no handler for /missing.png and so answers 404.
    const Case cases[] = {
        {"not json", false, "the promotion settings are not JSON: [json.exception.parse_error"},
        {R"({"source":"a","url":"b","interval":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
         false, "the promotion settings are not JSON: nested deeper than 32 levels"},
        {R"({"source":"a","url":"b","interval":1e400})", false,
         "the promotion settings are not JSON: [json.exception.out_of_range.406]"},
        {"[1, 2]", false, "the promotion settings are a JSON array, not an object"},
        {R"({"source": ")" + Url("/banner.png") + R"("})", false,
         "the promotion settings have no text \"url\""},
        {R"({"url": "https://example.com"})", false, "the promotion settings have no text \"source\""},
        {R"({"source": 5, "url": "https://example.com"})", false, "have no text \"source\""},
        {Ad("/page.html"), true, "cannot be shown: the bytes are neither PNG nor JPEG"},
        {Ad("/broken.png"), true, "cannot be shown: the picture cannot be read"},
        {Ad("/missing.png"), true, "came back with HTTP status 404"},
        {R"({"source": "http://127.0.0.1:1/banner.png", "url": "https://example.com"})", true,
         "cannot download the banner picture http://127.0.0.1:1/banner.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        engine::LogCapture caseLog;
        engine::Prefs().DeleteKey(Promotion::kDateKey);
        Promotion::ShowPromotion(c.ad);
        EXPECT_EQ(engine::Prefs().HasKey(Promotion::kDateKey), c.downloads);
        // Bad settings are reported during the call, so the condition holds without a frame; the
        // rows that download need frames until the answer has come.
        EXPECT_TRUE(RunUntil([&] { return caseLog.Contains(LogLevel::Warning, c.warning); }));
        DrawnFrames(1);
        // The component is there even after settings that could not be read, so it can be asked
        // without a null check.
        EXPECT_FALSE(Banner()->isReady());
        EXPECT_EQ(layer->PanelCount(), 0u);
    }
}

TEST_F(PromotionTest, TheBannerJoinsTheSceneNodeBuildSettingsWhereThereIsOne) {
    // The node sits one level down, which shows that it is found by name below the top of the
    // scene and that no second BuildSettings node is used beside it.
    engine::Node* settings = scene.CreateNode("Settings")->CreateChild("BuildSettings");
    Promotion::ShowPromotion(Ad("/banner.png"));
    EXPECT_NE(settings->GetComponent<Promotion>(), nullptr);
    EXPECT_EQ(Banner(), settings->GetComponent<Promotion>());
    ASSERT_TRUE(AwaitBanner());
}

}  // namespace
