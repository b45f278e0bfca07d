/*
 * Drives ImGuiLayer on a headless device and checks what its panels draw, which input events they
 * claim and when the font is rebuilt. Frame() clears to green, runs one layer frame and returns
 * the captured pixels, so a green pixel means that no window covers it. HandleEvent answers true
 * when ImGui takes an event and false when it is left to the game. Focus, typed text, new glyphs
 * and added panels take effect in a later frame, so the tests draw frames between a cause and its
 * check.
 */
#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/io/LogCapture.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/SdlEvents.h"

namespace engine {
namespace {

using sdltest::MouseButton;
using sdltest::MouseMotion;

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};
constexpr Rgb kUiGreen{0, 200, 0};

// Rows follow each other without padding, three bytes a pixel: in an image 10 wide, (2, 1) starts
// at byte (1 * 10 + 2) * 3 = 36. The coordinates are not checked and must lie inside the image.
Rgb PixelAt(const RgbImage& image, int x, int y) {
    const auto* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Pixels bright enough to be text on ImGui's dark window background.
int Ink(const RgbImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = PixelAt(image, x, y);
            // The sum has to pass 384, a mean of 128 per channel. The green clear colour, with a
            // sum of 200, does not count either.
            if (p.r + p.g + p.b > 3 * 128) ++ink;
        }
    return ink;
}

// Holds no pointer position, so whether it is claimed depends on the motion sent before it.
SDL_Event Wheel() {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    return event;
}
SDL_Event Key(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    return event;
}
SDL_Event Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short of the array, so the text stays
    // terminated even when it is cut.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

// A 720×1280 headless device whose "UI" is a green screen; ImGui windows are placed in device pixels.
struct ImGuiLayerTest : testing::Test {
    // Has to stay declared above the layer: members are initialised in order, and the layer is
    // built on the device.
    std::unique_ptr<RenderDevice> device =
        RenderDevice::Create({.headless = true, .width = 720, .height = 1280});
    std::unique_ptr<ImGuiLayer> layer = std::make_unique<ImGuiLayer>(*device);

    void TearDown() override { layer.reset(); }  // before the device

    // A panel showing one fixed window at (100, 100), 300 × 200 pixels.
    int AddWindow(std::function<void()> body = [] {}) {
        // The panel keeps its own copy of body, but variables that body captures by reference must
        // outlive the frames that run it.
        return layer->AddPanel([body = std::move(body)] {
            // Set before Begin in each frame, so the window stays where the pixel checks and mouse
            // positions expect it.
            ImGui::SetNextWindowPos({100, 100});
            ImGui::SetNextWindowSize({300, 200});
            ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_NoTitleBar);
            body();
            ImGui::End();
        });
    }
    RgbImage Frame() {
        device->Clear(Color::FromBytes(kUiGreen.r, kUiGreen.g, kUiGreen.b));
        layer->BeginFrame(1.f / 60);
        layer->EndFrame();
        return device->Capture();
    }
};

TEST_F(ImGuiLayerTest, PanelsDrawAboveTheUiAndNothingRunsWithoutOne) {
    const RgbImage idle = Frame();
    EXPECT_EQ(layer->FramesRendered(), 0) << "no panel, no ImGui frame";
    EXPECT_FALSE(layer->BeginFrame(1.f / 60));
    EXPECT_EQ(PixelAt(idle, 200, 200), kUiGreen);

    const int panel = AddWindow();
    const RgbImage shown = Frame();
    EXPECT_EQ(layer->FramesRendered(), 1);
    // The middle of the window, which spans x 100 to 400 and y 100 to 300. The limit of 60 is far
    // below the 200 of the clear colour but leaves room for a window that is not quite opaque.
    const Rgb inside = PixelAt(shown, 250, 200);
    EXPECT_LT(inside.g, 60) << "ImGui's dark window covers the UI";
    EXPECT_EQ(PixelAt(shown, 50, 50), kUiGreen);
    EXPECT_EQ(PixelAt(shown, 450, 350), kUiGreen);

    layer->RemovePanel(panel);
    const RgbImage after = Frame();
    EXPECT_EQ(layer->FramesRendered(), 1);
    // Comparing the whole frame, not one pixel, also finds remains of the window at its edges.
    EXPECT_EQ(after.rgb, idle.rgb);
}

TEST_F(ImGuiLayerTest, ClaimsMouseEventsOverItsWindowsAndPressesThatBeganThere) {
    AddWindow();
    // ImGui knows where the window is only once a frame has drawn it, so the events below need
    // this one first.
    Frame();
    struct Step {
        const char* what;
        SDL_Event event;
        bool claimed;
    };
    // The order matters, because a wheel event follows the last motion and a press decides who
    // gets the mouse until its release. After the game's press at (600, 900), the motion to (200,
    // 200) is not claimed although it is over the window; after the press at (250, 150), the
    // motion to (600, 900) is claimed although it is beside it. No frame is drawn between the
    // steps, so each answer has to follow from the events alone.
    const Step steps[] = {
        {"move over the window", MouseMotion(200, 200), true},
        {"wheel over the window", Wheel(), true},
        {"move beside it", MouseMotion(600, 900), false},
        {"wheel beside it", Wheel(), false},
        {"press beside it", MouseButton(SDL_MOUSEBUTTONDOWN, 600, 900), false},
        {"drag over it with the game's press", MouseMotion(200, 200), false},
        {"release of the game's press, over it", MouseButton(SDL_MOUSEBUTTONUP, 200, 200), false},
        {"press on the window", MouseButton(SDL_MOUSEBUTTONDOWN, 250, 150), true},
        {"drag away with ImGui's press", MouseMotion(600, 900), true},
        {"release of ImGui's press, beside", MouseButton(SDL_MOUSEBUTTONUP, 600, 900), true},
        {"move beside it again", MouseMotion(610, 900), false},
        {"edge of the window", MouseMotion(399, 299), true},
        {"just past the edge", MouseMotion(402, 302), false},
    };
    for (const Step& step : steps) EXPECT_EQ(layer->HandleEvent(step.event), step.claimed) << step.what;

    // Relies on the first panel of a new layer having the id 1.
    layer->RemovePanel(1);
    EXPECT_FALSE(layer->HandleEvent(MouseMotion(200, 200))) << "without panels every event is the game's";
}

TEST_F(ImGuiLayerTest, TakesKeysAndTextOnlyWhileItsTextFieldHasTheFocus) {
    // InputText writes into these 64 bytes without changing the string's size, so the checks
    // compare c_str(), which ends at the first NUL.
    std::string typed(64, '\0');
    bool focus = true;
    AddWindow([&] {
        // Asks for the focus in the first frame only. Asking in each frame would take it back
        // after the click beside the window.
        if (std::exchange(focus, false)) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##name", typed.data(), typed.size());
    });
    EXPECT_FALSE(layer->HandleEvent(Key(SDL_SCANCODE_A))) << "before the field is focused";
    // The first frame requests the focus and the second lets the field take it; keys are claimed
    // only after that.
    Frame();
    Frame();
    EXPECT_TRUE(layer->HandleEvent(Key(SDL_SCANCODE_A)));
    EXPECT_TRUE(layer->HandleEvent(Text("字林ab")));
    Frame();
    EXPECT_STREQ(typed.c_str(), "字林ab");

    // A click beside the window takes the focus away from the field, and the keys go back to the game.
    layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 600, 900));
    // Press and release get a frame each, so ImGui sees the button down before it sees it up.
    Frame();
    layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 600, 900));
    Frame();
    EXPECT_FALSE(layer->HandleEvent(Key(SDL_SCANCODE_A)));
    EXPECT_FALSE(layer->HandleEvent(Text("x")));
    EXPECT_STREQ(typed.c_str(), "字林ab");
}

TEST_F(ImGuiLayerTest, RequestedGlyphsExtendTheFontOncePerFrame) {
    const char* const label = "字林奇旅";
    AddWindow([&] { ImGui::TextUnformatted(label); });
    Frame();
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    ASSERT_NE(font->FindGlyphNoFallback('A'), nullptr) << "ASCII is always there";
    EXPECT_EQ(font->FindGlyphNoFallback(U'字'), nullptr) << "only characters asked for are loaded";
    const Rect textArea{100, 100, 300, 60};
    Frame();
    // The baseline: the same label while its characters have no glyphs and are drawn as question
    // marks.
    const int fallbackInk = Ink(device->Capture(textArea));

    const int builds = layer->FontBuildCount();
    layer->RequestGlyphs(label);
    // Only 途 is new here, since 旅 is in the label already.
    layer->RequestGlyphs("旅途");
    Frame();
    EXPECT_EQ(layer->FontBuildCount(), builds + 1) << "two requests, one rebuild";
    layer->RequestGlyphs("奇旅 abc");
    Frame();
    EXPECT_EQ(layer->FontBuildCount(), builds + 1) << "known characters rebuild nothing";

    // Fetched again, because the rebuild may have replaced the font the old pointer referred to.
    font = ImGui::GetIO().Fonts->Fonts[0];
    for (char32_t c : {U'字', U'林', U'奇', U'旅', U'途'}) EXPECT_NE(font->FindGlyphNoFallback(c), nullptr);
    const int chineseInk = Ink(device->Capture(textArea));
    EXPECT_GT(chineseInk, fallbackInk * 3 / 2) << "Han strokes, not four question marks";
}

TEST_F(ImGuiLayerTest, PanelsMayComeAndGoWhileThePanelsDraw) {
    LogCapture log;
    EXPECT_EQ(layer->AddPanel({}), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no drawing function"));
    layer->RemovePanel(42);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RemovePanel(42)"));

    int onceRuns = 0, lateRuns = 0;
    // Declared before the call because the lambda captures it by reference; it reads the id when
    // it runs, after AddPanel has returned and set it.
    int once = 0;
    once = layer->AddPanel([&] {
        ++onceRuns;
        // The panel removes itself while its own function is running, and the next line still uses
        // what that function captured, so the function has to stay alive until it returns.
        layer->RemovePanel(once);
        layer->AddPanel([&] { ++lateRuns; });
    });
    Frame();
    EXPECT_EQ(onceRuns, 1);
    EXPECT_EQ(lateRuns, 0) << "a panel added while drawing waits for the next frame";
    EXPECT_EQ(layer->PanelCount(), 1u);
    Frame();
    EXPECT_EQ(onceRuns, 1);
    EXPECT_EQ(lateRuns, 1);
}

}  // namespace
}  // namespace engine
