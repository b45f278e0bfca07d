#include "overlays/canvas/TutorialCanvas.h"

#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using TArgument = TutorialCanvas::TArgument;
using Arguments = std::vector<TArgument>;

// The clock is a sum of frame times, which misses a key time by rounding (0.4 s is not 24 steps of
// 1/60 s exactly, and key times are floats): a key is reached a hair early rather than a whole frame late.
constexpr double kClockTolerance = 1e-6;

std::string_view CommandName(TCommand command) {
    switch (command) {
        case TCommand::CLEAR_CANVAS: return "CLEAR_CANVAS";
        case TCommand::SHOW_HAND: return "SHOW_HAND";
        case TCommand::SHOW_HAND_MOVE: return "SHOW_HAND_MOVE";
        case TCommand::SHOW_TOP_BAR: return "SHOW_TOP_BAR";
        case TCommand::HAND_MOVE_SPEED: return "HAND_MOVE_SPEED";
        case TCommand::HIDE_HAND: return "HIDE_HAND";
    }
    return "an unknown command";
}

// What the caller sent, for the warning: "(position, text)".
std::string Describe(const Arguments& arguments) {
    static constexpr std::string_view kKinds[] = {"position", "float", "text",
                                                  "key list"};  // in TArgument's order
    static_assert(std::size(kKinds) == std::variant_size_v<TArgument>);
    std::string text = "(";
    for (const TArgument& argument : arguments) {
        if (text.size() > 1) text += ", ";
        text += kKinds[argument.index()];
    }
    return text + ")";
}

// True when the arguments are at least `required` and at most all of Types, each of its listed type.
template <class... Types>
bool Fits(const Arguments& arguments, std::size_t required) {
    if (arguments.size() < required || arguments.size() > sizeof...(Types)) return false;
    std::size_t at = 0;
    return ((at >= arguments.size() || std::holds_alternative<Types>(arguments[at++])) && ...);
}

void Reject(TCommand command, const Arguments& arguments, std::string_view expected) {
    engine::Log::Warning("TutorialCanvas: {} takes {} but got {}; the command is ignored",
                         CommandName(command), expected, Describe(arguments));
}

}  // namespace

void TutorialCanvas::Enable(bool on) {
    if (TutorialCanvas* canvas = instance.Get()) canvas->GetNode().SetActive(on);
}

void TutorialCanvas::Reset() {
    DoCommand(TCommand::CLEAR_CANVAS);
}

void TutorialCanvas::DoCommand(TCommand command, std::vector<TArgument> arguments) {
    if (TutorialCanvas* canvas = instance.Get()) canvas->Run(command, arguments);
}

void TutorialCanvas::Awake() {
    instance = this;
    GetNode().SetActive(false);
}

void TutorialCanvas::Run(TCommand command, std::vector<TArgument>& arguments) {
    switch (command) {
        case TCommand::CLEAR_CANVAS:
            if (!Fits<>(arguments, 0)) return Reject(command, arguments, "no arguments");
            StopHandMove();
            HideHand();
            HideTopBar();
            return;
        case TCommand::SHOW_HAND:
            if (!Fits<engine::Vec3, float>(arguments, 1))
                return Reject(command, arguments, "a world position and an optional float scale");
            ShowHand(std::get<engine::Vec3>(arguments[0]),
                     arguments.size() > 1 ? std::get<float>(arguments[1]) : 1.f);
            return;
        case TCommand::SHOW_HAND_MOVE:
            if (!Fits<std::vector<PosKey>>(arguments, 1))
                return Reject(command, arguments, "a list of PosKey");
            StartHandMove(std::move(std::get<std::vector<PosKey>>(arguments[0])));
            return;
        case TCommand::SHOW_TOP_BAR:
            if (!Fits<std::string>(arguments, 1)) return Reject(command, arguments, "a text");
            ShowTopBar(std::move(std::get<std::string>(arguments[0])));
            return;
        case TCommand::HAND_MOVE_SPEED: {
            // A negative factor would run the hand's clock backwards for ever.
            const float* speed = Fits<float>(arguments, 1) ? &std::get<float>(arguments[0]) : nullptr;
            if (!speed || !std::isfinite(*speed) || *speed < 0)
                return Reject(command, arguments, "a float of 0 or more");
            hand_speed_scale = *speed;
            return;
        }
        case TCommand::HIDE_HAND:
            if (!Fits<>(arguments, 0)) return Reject(command, arguments, "no arguments");
            StopHandMove();
            HideHand();
            return;
    }
    engine::Log::Warning("TutorialCanvas: there is no command {}; ignored", static_cast<int>(command));
}

void TutorialCanvas::ShowHand(engine::Vec3 position, float scale) {
    if (!widget_hand) return;
    engine::Node& hand = widget_hand->GetNode();
    hand.SetActive(true);
    hand.SetWorldPosition(position);
    hand.SetLocalScale({scale, scale, scale});
}

void TutorialCanvas::HideHand() {
    if (widget_hand) widget_hand->GetNode().SetActive(false);
}

void TutorialCanvas::StartHandMove(std::vector<PosKey> keys) {
    StopHandMove();
    if (widget_hand) {
        engine::Node& hand = widget_hand->GetNode();
        hand.SetActive(true);
        hand.SetLocalScale(engine::Vec3::One());
    }
    hand_speed_scale = 1;
    // With fewer than two keys there is no path: the hand stays where it is.
    if (keys.size() < 2) return;
    handMove = StartSequence(HandMove(this, std::move(keys)));
}

void TutorialCanvas::StopHandMove() {
    if (handMove != 0) StopSequence(handMove);
    handMove = 0;
}

void TutorialCanvas::ShowTopBar(std::string text) {
    if (lbl_top_bar) lbl_top_bar->SetText(std::move(text));
    if (!tween_top_bar) return;
    tween_top_bar->GetNode().SetActive(true);
    tween_top_bar->PlayForward();
    tween_top_bar->ResetToBeginning();
}

void TutorialCanvas::HideTopBar() {
    if (tween_top_bar) tween_top_bar->GetNode().SetActive(false);
}

// A cycle: jump to the first key and show it for a frame; then for each further key, move there from the
// key before over that key's time, on a clock that runs at hand_speed_scale (read every frame, so a
// change takes effect at once), one step a frame; the step that reaches the key's time lands on it. A
// key at the position of the one before is a rest of its time. One more frame, and the cycle repeats.
engine::Sequence TutorialCanvas::HandMove(engine::Ref<TutorialCanvas> canvas, std::vector<PosKey> keys) {
    // The sequence belongs to the canvas, so only the hand can be gone when it resumes.
    auto place = [&canvas](engine::Vec3 position) {
        if (!canvas->widget_hand) return false;
        canvas->widget_hand->GetNode().SetWorldPosition(position);
        return true;
    };
    while (place(keys.front().pos)) {
        co_await engine::NextFrame{};
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const PosKey& from = keys[i];
            const PosKey& to = keys[i + 1];
            const double end = to.time - kClockTolerance;
            for (double clock = 0; clock < end;) {
                clock += canvas->GetScene().GetClock().DeltaTime() * canvas->hand_speed_scale;
                const double progress = clock < end ? clock / to.time : 1.0;
                if (!place(engine::Vec3::Lerp(from.pos, to.pos, static_cast<float>(progress)))) co_return;
                co_await engine::NextFrame{};
            }
        }
        co_await engine::NextFrame{};
    }
}
