#pragma once
// ShopItem: one row of the shop: what it gives, and a loading mark while a purchase is away.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// A tap on the row does nothing: the shop sells nothing yet. When the app regains the focus (the player
// is back from a store's screen) the row hides `loading`.
class ShopItem : public engine::Component {
public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> gold;
    engine::Ref<engine::Node> loading;

    ShopItem() { HandleMessage<&ShopItem::OnAppFocusGained>("OnAppFocusGained"); }
    ShopItem(const ShopItem&) = default;

    // Also the message "OnAppFocusGained", for whoever hears the platform's focus events to send to
    // every node; the engine has no such event yet.
    void OnAppFocusGained();
};
