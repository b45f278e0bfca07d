/*
 * Answers which colliders lie under a point by walking the scene depth first and ranking the hits
 * with Nearer(). Both queries share the VisitHits() walk and differ in what their visitor keeps:
 * OverlapPointAll collects and sorts every hit, OverlapPoint holds on to the best one so far.
 */
#include "engine/input/Physics2D.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

struct Hit {
    BoxCollider2D* collider;
    float z;
    int order;  // depth-first position in the scene
};

// At z 0, a hit with order 3 beats one with order 1, while any hit at z -1 beats both. Orders are
// unique within a walk, so no two hits tie and the unstable std::sort still gives one fixed
// result.
bool Nearer(const Hit& a, const Hit& b) {
    return a.z != b.z ? a.z < b.z : a.order > b.order;
}

// Calls `visit` with every live collider holding the point, in depth-first order.
template <class Visit>
void VisitHits(const Node& node, Vec3 world, int& order, Visit& visit) {
    // An inactive node ends the walk for its whole subtree.
    if (!node.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* collider = dynamic_cast<BoxCollider2D*>(&node.ComponentAt(i));
        if (collider && collider->IsActiveAndEnabled() && collider->ContainsWorldPoint(world))
            visit(Hit{collider, node.TransformPoint(collider->center).z, order++});
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) VisitHits(*node.GetChild(i), world, order, visit);
}

template <class Visit>
void VisitHits(const Scene& scene, Vec3 world, Visit visit) {
    int order = 0;
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i)
        VisitHits(*scene.TopLevelAt(i), world, order, visit);
}

}  // namespace

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(const Scene& scene, Vec3 world) {
    std::vector<Hit> hits;
    VisitHits(scene, world, [&](const Hit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), Nearer);
    std::vector<BoxCollider2D*> colliders;
    colliders.reserve(hits.size());
    for (const Hit& hit : hits) colliders.push_back(hit.collider);
    return colliders;
}

BoxCollider2D* Physics2D::OverlapPoint(const Scene& scene, Vec3 world) {
    std::optional<Hit> nearest;
    VisitHits(scene, world, [&](const Hit& hit) {
        if (!nearest || Nearer(hit, *nearest)) nearest = hit;
    });
    return nearest ? nearest->collider : nullptr;
}

}  // namespace engine
