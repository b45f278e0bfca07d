#pragma once
// Physics2D: point queries against the live 2D touch areas of a scene.

#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Scene.h"

namespace engine {

struct Physics2D {
    // Every live collider whose area holds the point, nearest first: smaller world z first, then, at equal
    // z, the one later in the scene's depth-first order (children over parents, later siblings over
    // earlier ones), as UI pages are authored: what is drawn on top is nearer.
    static std::vector<BoxCollider2D*> OverlapPointAll(const Scene& scene, Vec3 world);
    // The first of those, or nullptr; allocates nothing, for the per-event hit test.
    static BoxCollider2D* OverlapPoint(const Scene& scene, Vec3 world);
};

}  // namespace engine
