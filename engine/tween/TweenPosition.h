#pragma once
// TweenPosition: tweens a node's local position.

#include "engine/tween/Tweener.h"

namespace engine {

class TweenPosition : public Tweener {
public:
    Vec3 from;
    Vec3 to;

    // From the node's current local position to `position`, replacing the node's running position tween.
    static TweenPosition& Begin(Node& node, float duration, Vec3 position) {
        auto& tween = Tweener::Begin<TweenPosition>(node, duration);
        tween.from = node.LocalPosition();
        tween.to = position;
        return tween;
    }

protected:
    void Apply(float t) override { GetNode().SetLocalPosition(Vec3::Lerp(from, to, t)); }
};

}  // namespace engine
