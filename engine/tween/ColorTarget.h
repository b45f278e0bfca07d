#pragma once
// ColorTarget: what colour and alpha tweens drive. Widgets implement it.

#include "engine/scene/Math.h"

namespace engine {

class ColorTarget {
public:
    virtual Color TintColor() const = 0;
    virtual void SetTintColor(Color color) = 0;

protected:
    ~ColorTarget() = default;
};

}  // namespace engine
