#pragma once
// FrameTemplate: the fixed layers around every page: the frame's backdrops, logo and resource bar, the
// award toast and the cover transition.

namespace engine {
class Node;
}

struct FrameTemplate {
    // Builds "Frame" below the UI root, asleep (inactive) with its references set, and returns it: the
    // root page wakes it. Below it: "blue" (with its decoration), "green_bg", "logo" (holding the "debug"
    // tap area), "resourceBar" (holding "gold_num" and "star_num"), "Award" and "TransitionEffect".
    static engine::Node& Build(engine::Node& uiRoot);
};
