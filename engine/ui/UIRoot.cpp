/*
 * Keeps a list of the enabled roots and works out from the screen's size how many design units
 * fill its height. Enabling a root appends it and disabling erases it, so the front entry is the
 * one enabled longest. The scale, the visible width and the camera fit all derive from that one
 * height.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {
std::vector<UIRoot*>& LiveRoots() {
    static std::vector<UIRoot*> roots;
    return roots;
}

void FitCamera(float activeHeight) {
    if (Camera* camera = Camera::Main()) camera->orthographicSize = activeHeight / 2;
}
}  // namespace

UIRoot* UIRoot::Current() {
    const auto& roots = LiveRoots();
    return roots.empty() ? nullptr : roots.front();
}

float UIRoot::ActiveHeight() const {
    if (Screen::Width() <= 0 || Screen::Height() <= 0) return manualHeight;
    // With the default sizes, a 1080 by 2400 screen gives max(1280, 720 * 2400 / 1080 = 1600) =
    // 1600, and a 1920 by 1080 one gives max(1280, 405) = 1280.
    return std::max(manualHeight,
                    designWidth * static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()));
}

float UIRoot::PixelScale() const {
    const float height = ActiveHeight();
    return height > 0 ? static_cast<float>(Screen::Height()) / height : 1.f;
}

float UIRoot::VisibleWidth() const {
    return Screen::Height() > 0
               ? ActiveHeight() * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
               : designWidth;
}

void UIRoot::OnEnable() {
    LiveRoots().push_back(this);
    FitCamera(ActiveHeight());
}

void UIRoot::OnDisable() {
    std::erase(LiveRoots(), this);
}

// Every frame, so a camera made after the root, a changed manualHeight or a resized screen is fitted too.
void UIRoot::Update() {
    FitCamera(ActiveHeight());
}

}  // namespace engine
