#pragma once
// TweenScale: tweens a node's local scale.

#include "engine/tween/Tweener.h"

namespace engine {

class TweenScale : public Tweener {
public:
    Vec3 from = Vec3::One();
    Vec3 to = Vec3::One();

    // From the node's current local scale to `scale`, replacing the node's running scale tween.
    static TweenScale& Begin(Node& node, float duration, Vec3 scale) {
        auto& tween = Tweener::Begin<TweenScale>(node, duration);
        tween.from = node.LocalScale();
        tween.to = scale;
        return tween;
    }

    // The scale at the current progress; setting it puts the node there without moving the progress.
    Vec3 Value() const { return GetNode().LocalScale(); }
    void SetValue(Vec3 scale) { GetNode().SetLocalScale(scale); }

protected:
    void Apply(float t) override { GetNode().SetLocalScale(Vec3::Lerp(from, to, t)); }
};

}  // namespace engine
