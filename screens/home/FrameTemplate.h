#pragma once
// FrameTemplate: the fixed layers around every page: the frame's backdrop, logo and resource bar, the
// award toast and the cover transition.

namespace engine {
class Node;
}

struct FrameTemplate {
    // Builds the node "Frame" below the UI root and returns it.
    static engine::Node& Build(engine::Node& uiRoot);
};
