/*
 * Shows a price beside the user's current gold, with one button that asks the round controller for
 * a hint and one that hides the panel.
 */
#include "play/game/HintPanel.h"

#include "content/User.h"
#include "play/round/OrderWords.h"

void HintPanel::Awake() {
    if (price) price->SetText(std::to_string(COST));
    const engine::Ref<HintPanel> self(this);
    goldHandle_ = User::onGoldChanged.Add([self] {
        if (self) self->RefreshGold();
    });
    if (ok)
        ok->onClick.Add([] {
            if (OrderWords::instance) OrderWords::instance->UseHint();
        });
    if (cancel) cancel->onClick.Add([this] { GetNode().SetActive(false); });
}

void HintPanel::OnDestroy() {
    // The callback list is static and outlives the panel, so the subscription has to be taken back
    // here.
    User::onGoldChanged.Remove(goldHandle_);
}

void HintPanel::Show() {
    GetNode().SetActive(true);
    RefreshGold();
}

void HintPanel::RefreshGold() {
    if (gold) gold->SetText(std::to_string(User::gold()));
}
