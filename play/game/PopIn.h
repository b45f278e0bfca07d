#pragma once
// PopIn: a short pop each time its node is shown: it starts at `fromScale` and bounces to full size.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "ui/MyExtension.h"

class PopIn : public engine::Component {
public:
    float fromScale = 0.8f;
    float delay = 0;  // seconds after the showing
    float duration = 0.3f;

protected:
    void OnEnable() override {
        GetNode().SetLocalScale(engine::Vec3::One() * fromScale);
        MyExtension::TScale(GetNode(), duration, engine::Vec3::One(), delay).ease = engine::Ease::BounceIn;
    }
};
