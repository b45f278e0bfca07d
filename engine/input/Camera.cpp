/*
 * Keeps a list of cameras, added by OnEnable and removed by OnDisable, whose front is Main(), and
 * converts points between screen pixels and world units. Both conversions measure from the
 * screen's middle, scale by PixelsPerUnit() and flip y.
 */
#include "engine/input/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/input/Screen.h"

namespace engine {
namespace {
// Live cameras in the order they became live.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    const auto& cameras = LiveCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

// With orthographicSize 640, a screen 1920 pixels high gives 1920 / 1280 = 1.5. A size of zero or
// less gives 1 instead of a division by zero.
float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? static_cast<float>(Screen::Height()) / (2 * orthographicSize) : 1.f;
}

Vec3 Camera::ScreenToWorld(ScreenPoint point) const {
    const float ppu = PixelsPerUnit();
    const Vec3 eye = GetNode().WorldPosition();
    return {eye.x + (point.x - Screen::Width() / 2.f) / ppu, eye.y + (Screen::Height() / 2.f - point.y) / ppu,
            eye.z};
}

ScreenPoint Camera::WorldToScreen(Vec3 world) const {
    const float ppu = PixelsPerUnit();
    const Vec3 eye = GetNode().WorldPosition();
    return {Screen::Width() / 2.f + (world.x - eye.x) * ppu,
            Screen::Height() / 2.f - (world.y - eye.y) * ppu};
}

}  // namespace engine
