/*
 * Plays a parsed script against a running scene, a little per frame. BeforeFrame starts commands
 * through Run until one asks for the next frame; pointer commands queue events in pending_, which
 * FeedNext hands to Input one per call, and a wait sets waitUntil_. AfterDraw carries out the
 * screenshot or dump that a command left in capture_. Once state_ has left Running, no further
 * command or capture is carried out; Fail also records the line and the reason.
 */
#include "engine/automation/ScriptRunner.h"

#include <type_traits>

#include "engine/automation/NodePath.h"
#include "engine/automation/SceneDump.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {
// A wait that lands within this of a frame's start ends in that frame, so 0.1 s of 0.02 s frames is
// five frames, not six.
constexpr double kTimeTolerance = 1e-6;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}
}  // namespace

ScriptRunner::ScriptRunner(Script script, Scene& scene) : script_(std::move(script)), scene_(scene) {}

void ScriptRunner::BeforeFrame() {
    if (state_ != State::Running) return;
    // Queued pointer events come first, one a frame, so the next command starts after the last of
    // them was fed.
    if (!pending_.empty()) {
        FeedNext();
        return;
    }
    if (waitUntil_) {
        if (scene_.GetClock().UnscaledTime() + kTimeTolerance < *waitUntil_) return;
        waitUntil_.reset();
    }
    const auto& commands = script_.Commands();
    while (state_ == State::Running) {
        if (next_ == commands.size()) {
            state_ = State::Finished;
            return;
        }
        // next_ and line_ move on before the command runs, as Fail puts line_ into its report.
        const ScriptCommand& command = commands[next_++];
        line_ = command.line;
        if (Run(command.action) == Next::NextFrame) break;
    }
    // The first event goes out in the frame that queued it, so a tap takes two frames, not three.
    if (state_ == State::Running && !pending_.empty()) FeedNext();
}

void ScriptRunner::AfterDraw(const RenderDevice* device) {
    if (!capture_) return;
    // Emptied before the work, so one request is tried once even if taking it fails.
    const Capture capture = std::move(*capture_);
    capture_.reset();
    if (state_ != State::Running) return;
    if (!capture.screenshot) {
        if (!SceneDump::Write(scene_, capture.file)) Fail("cannot write the dump " + capture.file.string());
    } else if (!device) {
        Fail("no picture to take: nothing is drawn");
    } else if (!device->Capture().SavePng(capture.file)) {
        Fail("cannot write the screenshot " + capture.file.string());
    }
}

ScriptRunner::Next ScriptRunner::Run(const ScriptAction& action) {
    return std::visit(
        [&](const auto& a) -> Next {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, command::Wait>) {
                // An absolute time, so uneven frames do not add up to an error; "wait 0" still
                // gives up the rest of this frame.
                waitUntil_ = scene_.GetClock().UnscaledTime() + a.seconds;
                return Next::NextFrame;
            } else if constexpr (std::is_same_v<A, command::Press>) {
                return Press(a.at);
            } else if constexpr (std::is_same_v<A, command::Move>) {
                pending_.push_back({PointerEvent::Kind::Move, a.at});
                return Next::NextFrame;
            } else if constexpr (std::is_same_v<A, command::Release>) {
                if (!held_) return Fail("release: the pointer is not pressed");
                held_ = false;
                // Lifts where the last event put the pointer; pending_ was empty when this command
                // began, so pointer_ is up to date.
                pending_.push_back({PointerEvent::Kind::Up, pointer_});
                return Next::NextFrame;
            } else if constexpr (std::is_same_v<A, command::Tap>) {
                return Tap(a.at);
            } else if constexpr (std::is_same_v<A, command::Drag>) {
                return Drag(a.through, a.steps);
            } else if constexpr (std::is_same_v<A, command::TapNode>) {
                const auto centre = NodeCentre(a.path);
                // NodeCentre has already called Fail when it returns nothing; NextFrame just
                // leaves the loop.
                return centre ? Tap(*centre) : Next::NextFrame;
            } else if constexpr (std::is_same_v<A, command::DragNodes>) {
                std::vector<Vec3> through;
                // The centres are fixed before the drag begins; a node that moves meanwhile is not
                // followed.
                for (const std::string& path : a.paths) {
                    const auto centre = NodeCentre(path);
                    if (!centre) return Next::NextFrame;
                    through.push_back(*centre);
                }
                return Drag(through, a.steps);
            } else if constexpr (std::is_same_v<A, command::Screenshot>) {
                // Left for AfterDraw, so that the picture is taken once the frame has been drawn.
                capture_ = Capture{true, a.file};
                return Next::NextFrame;
            } else if constexpr (std::is_same_v<A, command::Dump>) {
                capture_ = Capture{false, a.file};
                return Next::NextFrame;
            } else if constexpr (std::is_same_v<A, command::ExpectText>) {
                Node* node = FindNode(a.path);
                if (!node) return Next::NextFrame;
                const Label* label = node->GetComponent<Label>();
                if (!label) return Fail("expect-text: " + Quoted(a.path) + " has no label");
                // A check that holds returns SameFrame, so consecutive expectations look at one
                // and the same frame.
                return Expect(label->plainText() == a.text, "expect-text: " + Quoted(a.path) + " reads " +
                                                                Quoted(label->plainText()) + ", not " +
                                                                Quoted(a.text));
            } else if constexpr (std::is_same_v<A, command::ExpectActive>) {
                Node* node = FindNode(a.path);
                if (!node) return Next::NextFrame;
                return Expect(
                    node->ActiveInHierarchy() == a.active,
                    "expect-active: " + Quoted(a.path) + " is " + (a.active ? "not active" : "active"));
            } else if constexpr (std::is_same_v<A, command::Key>) {
                // Goes to Input at once, not through pending_, which holds pointer events.
                Input::FeedKey(a.key);
                return Next::NextFrame;
            } else {
                // Stops the build when ScriptAction gains a type that has no branch above.
                static_assert(std::is_same_v<A, command::Quit>);
                state_ = State::Quit;
                return Next::NextFrame;
            }
        },
        action);
}

ScriptRunner::Next ScriptRunner::Press(Vec3 at) {
    if (held_) return Fail("press: the pointer is already pressed; release it first");
    held_ = true;
    pending_.push_back({PointerEvent::Kind::Down, at});
    return Next::NextFrame;
}

ScriptRunner::Next ScriptRunner::Tap(Vec3 at) {
    if (held_) return Fail("tap: the pointer is already pressed; release it first");
    // held_ stays false: the Up is fed before another command can run.
    pending_.push_back({PointerEvent::Kind::Down, at});
    pending_.push_back({PointerEvent::Kind::Up, at});
    return Next::NextFrame;
}

ScriptRunner::Next ScriptRunner::Drag(const std::vector<Vec3>& through, int steps) {
    if (held_) return Fail("drag: the pointer is already pressed; release it first");
    pending_.push_back({PointerEvent::Kind::Down, through.front()});
    // Steps count from 1, leaving out the start, where the pointer already is, so a point between
    // two legs is not repeated. For x from 0 to 80 in 8 steps the moves are at 10, 20 and so on to
    // 80; with Down and Up the drag takes ten frames.
    for (std::size_t i = 1; i < through.size(); ++i)
        for (int step = 1; step <= steps; ++step)
            pending_.push_back({PointerEvent::Kind::Move,
                                Vec3::Lerp(through[i - 1], through[i], static_cast<float>(step) / steps)});
    pending_.push_back({PointerEvent::Kind::Up, through.back()});
    return Next::NextFrame;
}

ScriptRunner::Next ScriptRunner::Expect(bool holds, std::string reason) {
    return holds ? Next::SameFrame : Fail(std::move(reason));
}

ScriptRunner::Next ScriptRunner::Fail(std::string reason) {
    state_ = State::Failed;
    failure_ = {line_, std::move(reason)};
    // Drops the events still queued, so none of them is fed after the failure.
    pending_.clear();
    return Next::NextFrame;
}

Node* ScriptRunner::FindNode(const std::string& path) {
    std::string error;
    Node* node = NodePath::Find(scene_, path, error);
    if (!node) Fail(error);
    return node;
}

std::optional<Vec3> ScriptRunner::NodeCentre(const std::string& path) {
    Node* node = FindNode(path);
    if (!node) return std::nullopt;
    if (!node->ActiveInHierarchy()) {
        Fail(Quoted(path) + " is not active: the pointer cannot reach it");
        return std::nullopt;
    }
    // The widget's rectangle is preferred, then the collider's; a node with neither is aimed at by
    // its own position, which need not be its visible middle.
    if (const Widget* widget = node->GetComponent<Widget>()) {
        const Rect rect = widget->WorldRect();
        return Vec3{rect.CenterX(), rect.CenterY(), 0};
    }
    if (const BoxCollider2D* collider = node->GetComponent<BoxCollider2D>()) {
        const Rect rect = collider->WorldRect();
        return Vec3{rect.CenterX(), rect.CenterY(), 0};
    }
    return node->WorldPosition();
}

void ScriptRunner::FeedNext() {
    const Camera* camera = Camera::Main();
    if (!camera) {
        Fail("no camera to aim the pointer with");
        return;
    }
    // Copied, because pop_front destroys the element that front refers to.
    const PendingEvent event = pending_.front();
    pending_.pop_front();
    pointer_ = event.at;
    // Converted as it is fed, so a camera that changed during a drag is taken into account.
    Input::Feed({.kind = event.kind,
                 .device = PointerEvent::Device::Mouse,
                 .position = camera->WorldToScreen(event.at)});
}

}  // namespace engine
