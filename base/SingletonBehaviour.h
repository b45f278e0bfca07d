#pragma once
// SingletonBehaviour: the component side of a scene-object singleton: where it is mounted, and its set-up.

#include <string>

#include "engine/scene/Component.h"

class SingletonBehaviour : public engine::Component {
public:
    // Called once, right after the instance has been created and mounted.
    virtual void Init() {}
    // The scene object the instance is mounted under. Services the native side addresses return
    // "[KORVALEN]".
    virtual std::string GetMountObjectName() const { return "[SingletonObjects]"; }
};
