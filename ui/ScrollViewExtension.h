#pragma once
// ScrollViewExtension: moves a scroll view's panel to a vertical position in fixed steps.

#include <functional>

#include "engine/ui/ScrollView.h"

struct ScrollViewExtension {
    // Moves the scroll view (MoveRelative) by 8 units towards the local y `destination` at once and then
    // every 1/60 s of game time, the last step being the exact remainder, then runs `overCallback`. A
    // view already there arrives at once: no movement, and the callback runs inside this call. The move
    // is a timed sequence of the scroll view: it ends, without its callback, when the view's node is
    // deactivated or destroyed first; on an inactive view it does not start.
    static void SmoothMoveTo(engine::ScrollView& scrollView, float destination,
                             std::function<void()> overCallback = {});
};
