// Tile input: the tile under the finger, and the direction rule between consecutive tiles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/ui/EventRouter.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"

void OrderWords::Update() {
    FollowPointer();
}

void OrderWords::FollowPointer() {
    // The first finger, or on the desktop the held mouse button: the direction rule needs to know where
    // the pointer is for drags of either kind.
    const bool held = engine::Input::TouchCount() > 0 || engine::Input::GetMouseButton(0);
    if (!held) {
        followedFrom_.reset();
        return;
    }
    if (!wordSpace) return;
    const engine::Vec3 world = engine::EventRouter::LastWorldPosition();
    // Only a pointer on a tile, with nothing over the board, is followed; one in a gap between tiles
    // is taken up again from the last point on a tile.
    const auto hits = engine::Physics2D::OverlapPointAll(GetScene(), world);
    if (hits.size() != 2 || hits[0]->GetNode().Name() != Word::kPoolKey) return;

    const engine::Vec3 local = wordSpace->GetNode().InverseTransformPoint(world);
    const engine::Vec3 to{local.x, local.y, 0};
    const engine::Vec3 from = followedFrom_.value_or(to);
    followedFrom_ = to;
    // A fast flick moves far between two samples: the segment is walked in steps of a quarter tile, so
    // every tile it crosses is entered in order, through the direction rule, as a slow drag would.
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float step = std::max(1.0f, TileSide() / 4);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / step)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        mousePos = {from.x + dx * t, from.y + dy * t, 0};
        if (Word* tile = TileAt(mousePos)) tile->OnDragMoved();
    }
}

Word* OrderWords::TileAt(engine::Vec3 point) const {
    for (const engine::Ref<Word>& tile : allButtonList) {
        if (!tile || !tile->bg) continue;
        const engine::Vec3 centre = tile->GetNode().LocalPosition();
        const float halfWidth = static_cast<float>(static_cast<int>(tile->bg->width) / 2);
        const float halfHeight = static_cast<float>(static_cast<int>(tile->bg->height) / 2);
        if (point.x >= centre.x - halfWidth && point.x <= centre.x + halfWidth &&
            point.y >= centre.y - halfHeight && point.y <= centre.y + halfHeight)
            return tile.Get();
    }
    return nullptr;
}

float OrderWords::TileSide() const {
    for (const engine::Ref<Word>& tile : allButtonList)
        if (tile && tile->bg) return tile->bg->width;
    return 0;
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
