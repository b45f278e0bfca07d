#pragma once
// TutorialCanvas: the overlay above the game page with a pointing hand, a top message bar and a panel
// for tutorial content, driven by numbered commands.

#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "overlays/canvas/PosKey.h"
#include "overlays/canvas/TCommand.h"

// Callers talk to the class, never to a canvas: while there is none, every call does nothing. A command
// whose arguments are missing, extra or of another type than its row in TCommand.h says is logged as a
// warning naming it and changes nothing. Main thread only.
class TutorialCanvas : public engine::Component {
public:
    using TArgument = std::variant<engine::Vec3, float, std::string, std::vector<PosKey>>;

    // The canvas, kept when it is first active; it then deactivates itself until enabled.
    static inline engine::Ref<TutorialCanvas> instance;

    engine::Ref<engine::Widget> widget_hand;  // its node's position is the fingertip's
    engine::Ref<engine::Label> lbl_top_bar;
    engine::Ref<engine::TweenPosition> tween_top_bar;  // on the top bar's node, which it slides in
    engine::Ref<engine::Panel> ui_container;
    // The hand move started last, 0 for none. Deactivating the canvas ends it; ids are never reused, so
    // stopping an ended one is harmless.
    engine::SequenceId handMove = 0;
    float hand_speed_scale = 1;

    engine::Panel* UIContainer() const { return ui_container.Get(); }

    // Activates or deactivates the canvas's node.
    static void Enable(bool on);
    // Runs CLEAR_CANVAS.
    static void Reset();
    static void DoCommand(TCommand command, std::vector<TArgument> arguments = {});

protected:
    void Awake() override;

private:
    void Run(TCommand command, std::vector<TArgument>& arguments);
    void ShowHand(engine::Vec3 position, float scale);
    void HideHand();
    void StartHandMove(std::vector<PosKey> keys);
    void StopHandMove();
    void ShowTopBar(std::string text);
    void HideTopBar();

    // Loops the hand over the keys, one step a frame, until stopped; see the .cpp.
    static engine::Sequence HandMove(engine::Ref<TutorialCanvas> canvas, std::vector<PosKey> keys);
};
