#pragma once
// TweenRotation: tweens a node's local rotation along the shortest arc.

#include "engine/tween/Tweener.h"

namespace engine {

class TweenRotation : public Tweener {
public:
    Quat from;
    Quat to;

    // From the node's current local rotation to `rotation`, replacing the node's running rotation tween.
    static TweenRotation& Begin(Node& node, float duration, Quat rotation) {
        auto& tween = Tweener::Begin<TweenRotation>(node, duration);
        tween.from = node.LocalRotation();
        tween.to = rotation;
        return tween;
    }

protected:
    void Apply(float t) override { GetNode().SetLocalRotation(Quat::Slerp(from, to, t)); }
};

}  // namespace engine
