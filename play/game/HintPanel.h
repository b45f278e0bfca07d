#pragma once
// HintPanel: a small panel of the game page that offers a hint for a price, shown by nothing in the game.
#include "content/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// Its OK gives the hint without charging; the price shown is COST.
class HintPanel : public engine::Component {
public:
    static constexpr int COST = 1;

    engine::Ref<engine::Label> price;
    engine::Ref<engine::Label> gold;  // follows the user's gold
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Button> cancel;

    // Activates the panel with the current gold.
    void Show();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshGold();

    CallbackList::Handle goldHandle_ = 0;
};
