#pragma once
// ScriptRunner: plays an automation script into the running game, frame by frame.

#include <deque>
#include <filesystem>
#include <optional>

#include "engine/automation/Script.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace engine {

class RenderDevice;

// Pointer commands become PointerEvents of the mouse (button 0), mapped from design units to device
// pixels by the main camera and fed to Input, so the UI event router and every component see them as they
// see a player's. Timing, in the frame loop's order:
//   - expect-text, expect-active and quit take no frame: the next command runs at once.
//   - press, move and release feed one event in the frame they run in; tap feeds the press in that frame
//     and the release in the next; drag feeds the press, then STEPS moves a frame towards each next point
//     (the last landing on it), then the release. The next command runs in the frame after the last event,
//     once that event has been routed and the scene has updated on it.
//   - screenshot and dump capture the frame they run in, as drawn; the next command runs in the next frame.
//   - wait S: the next command runs in the first frame that starts S seconds or more of unscaled game time
//     later (the scene's clock, so --fixed-dt makes a script deterministic); "wait 0" is the next frame.
// A press while the pointer is held, a release without one, a node that is missing or inactive, a failed
// expectation and a capture that cannot be written each end the run as Failed.
class ScriptRunner {
public:
    enum class State {
        Running,   // commands, a wait, pointer events or a capture are still to come
        Finished,  // past the last command
        Quit,      // ran "quit"
        Failed,    // see Failure()
    };

    ScriptRunner(Script script, Scene& scene);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Each frame after Input::BeginFrame and the platform's events, before the UI event router.
    void BeforeFrame();
    // Each frame after the UI was drawn, before it is presented. Without a device a screenshot fails.
    void AfterDraw(const RenderDevice* device);

    State GetState() const { return state_; }
    bool IsRunning() const { return state_ == State::Running; }
    // The line that failed and why; line 0 and no reason unless the state is Failed.
    const ScriptError& Failure() const { return failure_; }
    // The line of the command run last (0 before the first).
    int Line() const { return line_; }

private:
    struct PendingEvent {
        PointerEvent::Kind kind;
        Vec3 at;  // design units
    };
    struct Capture {
        bool screenshot;  // else a dump
        std::filesystem::path file;
    };
    // What running a command leaves for the rest of the frame.
    enum class Next { SameFrame, NextFrame };

    Next Run(const ScriptAction& action);
    Next Press(Vec3 at);
    Next Tap(Vec3 at);
    Next Drag(const std::vector<Vec3>& through, int steps);
    Next Expect(bool holds, std::string reason);
    Next Fail(std::string reason);
    // The point a tap on the node aims at: the centre of its widget, else of its collider, else its
    // position. nullopt after failing when the node is missing or inactive.
    std::optional<Vec3> NodeCentre(const std::string& path);
    Node* FindNode(const std::string& path);
    void FeedNext();

    Script script_;
    Scene& scene_;
    std::size_t next_ = 0;  // index of the next command
    int line_ = 0;
    State state_ = State::Running;
    ScriptError failure_;
    std::optional<double> waitUntil_;  // unscaled game time
    std::deque<PendingEvent> pending_;
    std::optional<Capture> capture_;
    bool held_ = false;
    Vec3 pointer_;  // where the last event went, design units
};

}  // namespace engine
