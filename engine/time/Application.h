#pragma once
// Application: what the game asks of the program that runs its frames.

namespace engine {

// The frame loop reads these every frame and applies them. Main thread only.
class Application {
public:
    // Frames a second the loop aims for; 0 or less lets the display's refresh (or, headless, nothing) set it.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // Keeps the display from dimming or locking while the game runs.
    static bool KeepScreenOn() { return keepScreenOn_; }
    static void SetKeepScreenOn(bool on) { keepScreenOn_ = on; }

private:
    static inline int targetFrameRate_ = 0;
    static inline bool keepScreenOn_ = false;
};

}  // namespace engine
