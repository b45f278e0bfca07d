#pragma once
// NodePath: names a node by the names on the way to it from the top of the scene, and finds it again.

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {

// A path is node names joined by "/", from a top-level node down: "UI Root/Board/Word[3]". Among
// siblings that share a name, "[i]" picks the i-th (from 0, in sibling order); a name without it means
// the first. A name may contain "/" itself (copies of templates are named after them, "Particles/Burst"):
// when the shorter name leads nowhere, the longer one is tried. Inactive nodes are found like active ones.
struct NodePath {
    // The node at `path`; nullptr, with `error` naming the step that found nothing, when there is none.
    static Node* Find(const Scene& scene, std::string_view path, std::string& error);
    // The path that finds `node`; "[i]" is written on every name that siblings share.
    static std::string Of(const Node& node);
};

}  // namespace engine
