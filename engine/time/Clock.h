#pragma once
// Clock: the frame clock. The real loop advances it once a frame; tests advance it by hand.

#include <cstdint>

namespace engine {

// Game time is scaled by timeScale (0 pauses the game); unscaled time always runs.
// Nothing in the game reads the wall clock for timing: everything reads a Clock.
class Clock {
public:
    void Advance(double unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = unscaledSeconds * timeScale;
        time_ += deltaTime_;
        unscaledTime_ += unscaledSeconds;
        ++frameCount_;
    }

    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    std::int64_t FrameCount() const { return frameCount_; }

    double timeScale = 1.0;

private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
