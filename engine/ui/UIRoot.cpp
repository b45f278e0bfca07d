/*
 * Tracks the enabled roots and fits the main camera to them. OnEnable appends and OnDisable
 * erases, so Current returns the root enabled longest ago.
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

float UIRoot::PixelScale() const {
    // A screen 1920 pixels high with activeHeight 1280 gives 1.5. A height of zero or below falls
    // back to 1.
    return activeHeight > 0 ? static_cast<float>(Screen::Height()) / activeHeight : 1.f;
}

float UIRoot::VisibleWidth() const {
    // A 1080 by 1920 screen shows 1280 * 1080 / 1920 = 720 units. The test avoids dividing by a
    // zero height.
    return Screen::Height() > 0
               ? activeHeight * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
               : designWidth;
}

void UIRoot::OnEnable() {
    LiveRoots().push_back(this);
    FitCamera(activeHeight);
}

void UIRoot::OnDisable() {
    std::erase(LiveRoots(), this);
}

// Every frame, so a camera made after the root, or a changed activeHeight, is fitted too.
void UIRoot::Update() {
    FitCamera(activeHeight);
}

}  // namespace engine
