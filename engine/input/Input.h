#pragma once
// Input: the frame's pointer state (mouse and touch), fed by the platform loop or a script.

#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// A position on the screen in device pixels, origin top left, y down (as SDL reports it).
struct ScreenPoint {
    float x = 0;
    float y = 0;
};

// The keys the game reacts to. Back is Esc on a keyboard and the back button of a phone; the arrows, Space,
// Enter and Backspace play the board from the keyboard.
enum class Key { Back, Left, Right, Up, Down, Space, Enter, Backspace };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    ScreenPoint position;
    TouchPhase phase = TouchPhase::Began;
};

// One thing the pointer did. Mouse button 0 and fingers arrive through this one path, whether from SDL
// or from an automation script, so scripted input behaves exactly like a player's.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    enum class Device { Mouse, Finger };
    Kind kind = Kind::Down;
    Device device = Device::Mouse;
    int fingerId = 0;  // fingers only
    ScreenPoint position;
};

// Contract: main thread only. BeginFrame() at the start of every frame ages the touches (Began -> Stationary,
// Ended ones removed) and clears the per-frame flags; Feed() then applies the frame's events in order; the
// frame's updates read the state; the UI event router reads the frame's events.
class Input {
public:
    static void BeginFrame();
    static void Feed(const PointerEvent& event);

    // Mouse button 0 (the primary pointer).
    static bool GetMouseButtonDown(int button);  // went down in this frame
    static bool GetMouseButton(int button);      // is held
    static bool GetMouseButtonUp(int button);    // was released in this frame
    static ScreenPoint MousePosition();

    // The fingers on the screen, in the order they went down; a finger lifted in this frame is still
    // listed (Ended) until the next BeginFrame.
    static int TouchCount();
    static const Touch& GetTouch(int index);  // a default Touch when index is not below TouchCount()

    // A key press of this frame; text fields take their keys before the game sees them.
    static void FeedKey(Key key);
    static bool GetKeyDown(Key key);
    // The same press, taken: true for the first caller only, so one press acts once however many
    // components listen for it; GetKeyDown reads false after it.
    static bool TakeKeyDown(Key key);

    // The mouse wheel (or a touchpad's two-finger scroll) in this frame, in notches: positive away from
    // the player (the content moves down, showing what is above). The wheel carries no position: it acts
    // where MousePosition() is.
    static void FeedWheel(float notches);
    static float WheelDelta();

    // The events fed in this frame, in order (the UI event router consumes them).
    static const std::vector<PointerEvent>& FrameEvents();

    // Tests only: forget everything.
    static void Reset();
};

}  // namespace engine
