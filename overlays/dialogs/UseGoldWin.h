#pragma once
// UseGoldWin: the dialog that asks the player to pay coins for a hint, and pays them.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "UseGoldWin" (template in DialogTemplates). OK with enough coins spends kHintCost, runs the
// stored callback and closes; without enough it stays open and shakes the balance; cancel closes
// without spending. Either way the callback is forgotten once the dialog closes.
class UseGoldWin : public engine::Component {
public:
    static constexpr int kHintCost = 10;
    // Where the balance line rests on the card; its shake settles back here.
    static constexpr engine::Vec3 kBalancePosition{0, -101, 0};
    // How far left of its rest the balance line starts shaking.
    static constexpr float kShakeOffset = 30;

    engine::Ref<engine::Button> cancel;
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Label> right_str;  // the cost, a static text of the card
    engine::Ref<engine::Label> own_gold;   // its node carries a ShakeEffect

    static inline std::function<void()> ok_callback;

    // Stores the callback that grants the hint, then pops the dialog up with "OnEnter".
    static void Show(std::function<void()> _ok_callback);

    UseGoldWin() { HandleMessage<&UseGoldWin::OnEnter>("OnEnter"); }
    UseGoldWin(const UseGoldWin&) = default;

    // Page message: shows the current balance, flagged when it cannot pay for a hint.
    void OnEnter();
    void OnOk();
    void OnCancel();

protected:
    // Attaches the button handlers, once per page node.
    void Awake() override;
    // Brings the dialog above every page each time it comes up.
    void OnEnable() override;

private:
    void ShakeBalance();
};
