#pragma once
// TweenColor: tweens the colour of the node's ColorTarget (its widget).

#include "engine/tween/ColorTarget.h"
#include "engine/tween/Tweener.h"

namespace engine {

class TweenColor : public Tweener {
public:
    Color from;
    Color to;

    // From the widget's current colour to `color`, replacing the node's running colour tween.
    static TweenColor& Begin(Node& node, float duration, Color color);

protected:
    void Apply(float t) override;
};

// TweenAlpha: tweens only the alpha of the node's ColorTarget.
class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;

    static TweenAlpha& Begin(Node& node, float duration, float alpha);

protected:
    void Apply(float t) override;
};

}  // namespace engine
