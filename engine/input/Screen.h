#pragma once
// Screen: the size of what the game draws into, in device pixels, as the window (or the headless surface)
// last reported it.

namespace engine {

struct Screen {
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Set by the render device after every resize; tests set it directly.
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
};

}  // namespace engine
