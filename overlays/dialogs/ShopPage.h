#pragma once
// ShopPage: the shop, with the player's gold balance over the list of items.

#include "content/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "ShopPage" (template in DialogTemplates). `gold_txt` shows User::gold() in decimal each time
// the page is shown and whenever the balance changes. `list` holds the item rows, `item` being the
// first, the ShopItem row the others repeat; `btn_close` pops the page down.
class ShopPage : public engine::Component {
public:
    engine::Ref<engine::Label> gold_txt;
    engine::Ref<engine::Node> list;
    engine::Ref<engine::Node> item;
    engine::Ref<engine::Button> btn_close;

protected:
    // Subscribes to User::onGoldChanged and attaches the close handler, once per page node; OnDestroy
    // unsubscribes.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGold();

    CallbackList::Handle goldChanged_ = 0;
};
