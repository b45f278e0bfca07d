/*
 * Clears the row's loading mark once the focus message arrives.
 */
#include "overlays/dialogs/ShopItem.h"

#include "engine/scene/Node.h"

void ShopItem::OnAppFocusGained() {
    if (loading) loading->SetActive(false);
}
