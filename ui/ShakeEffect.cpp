#include "ui/ShakeEffect.h"

#include <cmath>

#include "engine/scene/Node.h"

void ShakeEffect::Trigger(engine::Vec3 startPos) {
    engine::Node& node = GetNode();
    endPos = node.LocalPosition();
    node.SetLocalPosition(startPos);
    lastPos = startPos;
    SetEnabled(true);
}

// Far from 0 the floats around endPos are coarser than 1e-6 and the offset would swing between the
// two nearest of them for ever: once it stops shrinking, the shake is as settled as it can get.
void ShakeEffect::Update() {
    const float before = std::abs(endPos.x - lastPos.x);
    lastPos = lastPos + (endPos - lastPos) * vibration;
    GetNode().SetLocalPosition(lastPos);
    const float after = std::abs(endPos.x - lastPos.x);
    if (after <= 1e-6f || after >= before) {
        GetNode().SetLocalPosition(endPos);
        SetEnabled(false);
    }
}
