/*
 * Joins consecutive entered tiles with stretched sprites. Awake subscribes Redraw to the round's
 * onSelectChange, so OrderWords::instance must be set by then. Each Redraw reads inputButtonList
 * afresh, takes sprites from Segment by rising index and hides the leftovers. Sprites are kept for
 * reuse, so segments_ grows only when an entry needs more than before.
 */
#include "play/round/TraceLine.h"

#include <cmath>
#include <numbers>

#include "engine/io/Log.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "ui/PageBuilder.h"

namespace {

const engine::Color kLineColour{1, 1, 1, 0.7f};

}  // namespace

void TraceLine::Awake() {
    round_ = OrderWords::instance;
    if (!round_) {
        engine::Log::Error("TraceLine: no round controller to follow; no line is drawn");
        return;
    }
    round_->onSelectChange.Add([this] { Redraw(); });
}

int TraceLine::ShownSegments() const {
    int shown = 0;
    for (const engine::Ref<engine::Sprite>& segment : segments_)
        if (segment && segment->GetNode().ActiveSelf()) ++shown;
    return shown;
}

engine::Sprite& TraceLine::Segment(std::size_t index) {
    // An emptied Ref is refilled in its own slot. Redraw asks for indices from 0 without gaps, so
    // a new index equals the size and emplace_back lands on it.
    if (index < segments_.size() && segments_[index]) return *segments_[index];
    engine::Sprite& made = PageBuilder::SpriteNode(round_->wordSpace->GetNode(), "trace", "white", 0, 0, 0,
                                                   kThickness, engine::Sprite::Type::Simple, kDepth);
    made.color = kLineColour;
    if (index < segments_.size())
        segments_[index] = &made;
    else
        segments_.emplace_back(&made);
    return made;
}

void TraceLine::Redraw() {
    std::size_t used = 0;
    if (round_ && round_->wordSpace) {
        const std::vector<engine::Ref<Word>>& entered = round_->inputButtonList;
        for (std::size_t i = 1; i < entered.size(); ++i) {
            // A pair with a lost tile takes no index, so the segments in use stay contiguous.
            if (!entered[i - 1] || !entered[i]) continue;
            const engine::Vec3 from = entered[i - 1]->GetNode().LocalPosition();
            const engine::Vec3 to = entered[i]->GetNode().LocalPosition();
            const float dx = to.x - from.x, dy = to.y - from.y;
            engine::Sprite& segment = Segment(used++);
            engine::Node& node = segment.GetNode();
            node.SetActive(true);
            // The sprite is centred between the tiles, turned and stretched: from (0, 0) to (100,
            // 100) it sits at (50, 50), at 45 degrees, about 141 wide.
            node.SetLocalPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
            node.SetLocalRotation(
                engine::Quat::FromEuler({0, 0, std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>}));
            segment.width = std::hypot(dx, dy);
        }
    }
    // With no round, no board or fewer than two tiles, used is 0 and this hides every segment.
    for (std::size_t i = used; i < segments_.size(); ++i)
        if (segments_[i]) segments_[i]->GetNode().SetActive(false);
}
