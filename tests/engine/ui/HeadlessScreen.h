#pragma once
// HeadlessScreen: the fixture of the drawing tests: a 720×1280 headless screen under a UI root, so one
// world unit is one device pixel and the origin sits at (360, 640); and reading a captured pixel.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIRoot.h"

namespace engine {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

inline Rgb PixelAt(const RgbImage& image, int x, int y) {
    const auto* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

struct HeadlessScreen : testing::Test {
    std::unique_ptr<RenderDevice> device =
        RenderDevice::Create({.headless = true, .width = 720, .height = 1280});
    Scene scene;
    Node* root = scene.CreateNode("UI Root");
    Camera& camera = root->AddComponent<Camera>();
    UIRoot& uiRoot = root->AddComponent<UIRoot>();

    // Tests that resize the screen leave it as the next one expects it.
    void TearDown() override { Screen::SetSize(720, 1280); }
};

}  // namespace engine
