/*
 * Runs the scroll as a coroutine sequence that steps the view, waits, and calls back on arrival.
 */
#include "ui/ScrollViewExtension.h"

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace {

constexpr float kStep = 8;
constexpr double kStepSeconds = 0.016666668;

// Owned by the scroll view, so it never resumes after the view is gone.
engine::Sequence SmoothMove(engine::Ref<engine::ScrollView> scrollView, float destination,
                            std::function<void()> overCallback) {
    const float distance = destination - scrollView->GetNode().LocalPosition().y;
    float moved = 0;
    float step = distance > 0 ? kStep : -kStep;
    bool arrived = distance == 0;
    while (!arrived) {
        moved += step;
        // The step that would pass the destination becomes the remainder, taken from the live
        // position. A distance of 20 moves 8, 8, then 4; one of 16 moves 8, 8, then 0.
        if ((distance > 0 && moved > distance) || (distance < 0 && moved < distance)) {
            arrived = true;
            step = destination - scrollView->GetNode().LocalPosition().y;
        }
        scrollView->MoveRelative({0, step, 0});
        // No wait after the last step, so the callback follows it directly.
        if (!arrived) co_await engine::WaitSeconds{kStepSeconds};
    }
    if (overCallback) overCallback();
}

}  // namespace

void ScrollViewExtension::SmoothMoveTo(engine::ScrollView& scrollView, float destination,
                                       std::function<void()> overCallback) {
    scrollView.StartSequence(SmoothMove(&scrollView, destination, std::move(overCallback)));
}
