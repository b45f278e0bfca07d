#pragma once
// NodeExtension: small helpers for child nodes of the UI tree.

#include <cstddef>

#include "engine/scene/Node.h"

struct NodeExtension {
    // The child at `index`, or nullptr when there is none.
    static engine::Node* GetChild(const engine::Node& node, std::size_t index) {
        return node.GetChild(index);
    }
};
