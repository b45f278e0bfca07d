#pragma once
// OverlayScreen: a 720×1280 headless screen whose game is plain green, with an ImGui layer drawn over it,
// for the tests of the debug and banner panels.

#include <cstddef>
#include <memory>

#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/SdlEvents.h"

namespace sdltest {

struct OverlayScreen {
    struct Rgb {
        int r, g, b;
        friend bool operator==(Rgb, Rgb) = default;
    };
    static constexpr Rgb kGround{0, 128, 0};

    ~OverlayScreen() { layer.reset(); }  // before the device

    // Draws one overlay frame over the green ground and reads a pixel of it.
    Rgb PixelAt(int x, int y) {
        device->Clear(engine::Color{0, 128 / 255.f, 0, 1});
        layer->BeginFrame(1.f / 60);
        layer->EndFrame();
        const engine::RgbImage frame = device->Capture();
        const auto* p = &frame.rgb[(static_cast<std::size_t>(y) * frame.width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // A press and a release at one point, each in an overlay frame of its own.
    void Click(int x, int y) {
        layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
        PixelAt(0, 0);
        layer->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, x, y));
        PixelAt(0, 0);
    }

    std::unique_ptr<engine::RenderDevice> device =
        engine::RenderDevice::Create({.headless = true, .width = 720, .height = 1280});
    std::unique_ptr<engine::ImGuiLayer> layer = std::make_unique<engine::ImGuiLayer>(*device);
};

}  // namespace sdltest
