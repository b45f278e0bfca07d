#pragma once
// PosKey: one key of a timed path: a world position and the time it takes to get there.

#include "engine/scene/Math.h"

struct PosKey {
    float time = 0;    // seconds to reach `pos` from the key before; unused for the first key
    engine::Vec3 pos;  // world position
};
