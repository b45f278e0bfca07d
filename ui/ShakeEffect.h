#pragma once
// ShakeEffect: a damped shake of a node about its resting position, one step a frame.

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// Switched off (no per-frame work) until triggered. Each frame lastPos moves past endPos by `vibration`
// times the way left: with 1.6 the offset changes sign and shrinks to 0.6 of itself every frame. Once
// the x offset is at most 1e-6, or no longer shrinks (the floats near a rest far from 0 are coarser than
// that), the node is put exactly at endPos and the effect switches off.
class ShakeEffect : public engine::Component {
public:
    float vibration = 1.6f;
    engine::Vec3 lastPos;
    engine::Vec3 endPos;

    ShakeEffect() { SetEnabled(false); }

    // Rests at the node's current local position (displaced, if a shake is running), starting from
    // `startPos`.
    void Trigger(engine::Vec3 startPos);

protected:
    void Update() override;
};
