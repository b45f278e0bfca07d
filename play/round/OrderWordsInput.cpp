// Tile input: the tile under the finger, and the direction rule between consecutive tiles.
#include <cmath>
#include <numbers>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/ui/EventRouter.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"

void OrderWords::Update() {
    TrackTouch();
}

void OrderWords::TrackTouch() {
    // The first finger, or on the desktop the held mouse button: the direction rule needs to know where
    // the pointer is for drags of either kind.
    engine::ScreenPoint screen;
    if (engine::Input::TouchCount() > 0)
        screen = engine::Input::GetTouch(0).position;
    else if (engine::Input::GetMouseButton(0))
        screen = engine::Input::MousePosition();
    else
        return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !wordSpace) return;
    const auto hits = engine::Physics2D::OverlapPointAll(GetScene(), camera->ScreenToWorld(screen));
    if (hits.size() != 2 || hits[0]->GetNode().Name() != Word::kPoolKey) return;

    const engine::Vec3 local =
        wordSpace->GetNode().InverseTransformPoint(engine::EventRouter::LastWorldPosition());
    mousePos = {local.x, local.y, 0};
    for (const engine::Ref<Word>& tile : allButtonList) {
        if (!tile || !tile->bg) continue;
        const engine::Vec3 centre = tile->GetNode().LocalPosition();
        const float halfWidth = static_cast<float>(static_cast<int>(tile->bg->width) / 2);
        const float halfHeight = static_cast<float>(static_cast<int>(tile->bg->height) / 2);
        if (mousePos.x >= centre.x - halfWidth && mousePos.x <= centre.x + halfWidth &&
            mousePos.y >= centre.y - halfHeight && mousePos.y <= centre.y + halfHeight) {
            tile->OnDragMoved();
            return;
        }
    }
}

bool OrderWords::IsInputWordDirOK(const Word& tile) const {
    if (inputButtonList.empty() || !inputButtonList.back()) return true;
    const Word& last = *inputButtonList.back();
    const engine::Vec3 from = last.GetNode().LocalPosition();
    const float vx = mousePos.x - from.x;
    const float vy = mousePos.y - from.y;
    // The bearing from the last tile to the finger, clockwise from straight up.
    float bearing = std::atan2(vx, vy) * 180.0f / std::numbers::pi_v<float>;
    if (bearing < 0) bearing += 360;
    return DegreeToIndex(bearing) == WordRelateIndex(last, tile);
}

int OrderWords::DegreeToIndex(float degrees) {
    int sector = 0;
    for (int i = 0; i <= 6; ++i)
        if (static_cast<float>(i) * 45 + 22.5f <= degrees && degrees <= static_cast<float>(i) * 45 + 67.5f)
            sector = i + 1;
    return sector;
}

int OrderWords::WordRelateIndex(const Word& from, const Word& to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
    // Rows grow downwards; indexed [dx + 1][dy + 1].
    constexpr int kCodes[3][3] = {{7, 6, 5}, {0, 0, 4}, {1, 2, 3}};
    return kCodes[dx + 1][dy + 1];
}
