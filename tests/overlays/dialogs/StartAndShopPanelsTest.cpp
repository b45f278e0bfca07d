#include <gtest/gtest.h>

#include <string>

#include "content/User.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEventListener.h"
#include "overlays/dialogs/ReconnectPage.h"
#include "overlays/dialogs/ShopItem.h"
#include "overlays/dialogs/ShopPage.h"
#include "tests/overlays/dialogs/DialogPageTest.h"

namespace {

using engine::Node;

class StartAndShopPanelsTest : public dialogstest::DialogPageTest {};

// The start page keeps the panel as one of its own nodes and hears the same click.
TEST_F(StartAndShopPanelsTest, AClickOnReconnectHidesThePanelAndReachesTheStartPagesHandlerToo) {
    Node& startPage = *rootPage->GetNode().CreateChild("StartPage");
    Node& panelNode = *scene.Instantiate(*engine::TemplateLibrary::Load("ReconnectPage"), &startPage);
    auto& panel = *panelNode.GetComponent<ReconnectPage>();
    int retries = 0;
    // Added to the listener the panel itself uses, so one click must run both handlers.
    engine::UIEventListener::Get(*panel.reconnect_btn).onClick.Add([&](Node&) { ++retries; });
    ASSERT_TRUE(panelNode.ActiveInHierarchy());

    Tap(*panel.reconnect_btn);
    EXPECT_FALSE(panelNode.ActiveSelf());
    EXPECT_EQ(retries, 1);

    panelNode.SetActive(true);  // the next failure shows it again: still one handler of its own
    Tap(*panel.reconnect_btn);
    EXPECT_FALSE(panelNode.ActiveSelf());
    EXPECT_EQ(retries, 2);
}

TEST_F(StartAndShopPanelsTest, TheShopsBalanceFollowsTheUsersGoldShownOrNot) {
    User::gold(120);
    auto& shop = Open<ShopPage>(CmdType::PopUp, "ShopPage", "ShopPage");
    EXPECT_EQ(shop.gold_txt->text(), "120");
    User::gold(80);
    EXPECT_EQ(shop.gold_txt->text(), "80");

    Tap(shop.btn_close->GetNode());
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("ShopPage"));
    // Changed while the shop is closed; the next opening has to show 5, not the 80 last seen.
    User::gold(5);
    Open<ShopPage>(CmdType::PopUp, "ShopPage", "ShopPage");
    EXPECT_EQ(shop.gold_txt->text(), "5");

    // A page that is gone no longer hears the balance.
    Page("ShopPage")->Destroy();
    // The frame lets the destruction finish. A listener left behind would be called by the next
    // change of gold.
    Frame();
    User::gold(7);
    EXPECT_EQ(User::gold(), 7);
}

TEST_F(StartAndShopPanelsTest, ShopRowsHideTheirLoadingMarkWhenTheAppRegainsTheFocus) {
    auto& shop = Open<ShopPage>(CmdType::PopUp, "ShopPage", "ShopPage");
    ASSERT_TRUE(shop.item);
    EXPECT_EQ(shop.item->Parent(), shop.list.Get());
    auto& item = *shop.item->GetComponent<ShopItem>();
    // Switched on by hand, so that only the focus message can account for its being off later.
    item.loading->SetActive(true);
    Tap(*shop.item);  // a tap does nothing
    EXPECT_TRUE(item.loading->ActiveSelf());
    EXPECT_TRUE(Shown("ShopPage"));

    // Sent straight to the row, without going through the platform's focus event.
    shop.item->SendMessage("OnAppFocusGained");
    EXPECT_FALSE(item.loading->ActiveSelf());
}

}  // namespace
