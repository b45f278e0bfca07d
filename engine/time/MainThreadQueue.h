#pragma once
// MainThreadQueue: how work from other threads (SDK callbacks, the phone's UI thread) reaches the game.

#include <functional>

namespace engine {

// Post from any thread; the scene drains the queue on the main thread once a frame, at the start of the
// frame after the clock has advanced, so a step sees the frame it runs in. A drain runs the steps posted
// before it began, in posting order; a step posted while a drain runs (by a step or by another thread)
// waits for the next one. A step that throws is logged and the steps after it still run.
class MainThreadQueue {
public:
    // Any thread. An empty step is dropped.
    static void Post(std::function<void()> step);
    // Main thread only.
    static void Drain();
    // Tests only: drops what is pending, so one test's steps never run in the next.
    static void ResetForTests();
};

}  // namespace engine
