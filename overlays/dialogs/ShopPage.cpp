/*
 * Keeps the balance label in step with User: it is written at each showing and at each gold change
 * between Awake and OnDestroy.
 */
#include "overlays/dialogs/ShopPage.h"

#include <string>

#include "content/User.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"

void ShopPage::Awake() {
    goldChanged_ = User::onGoldChanged.Add([this] { ShowGold(); });
    if (btn_close)
        btn_close->onClick.Add([] { MyPage::RootCmd(CmdType::PopDown, ""); });
    else
        engine::Log::Error("ShopPage: page \"{}\" has no \"btn_close\" button", GetNode().Name());
}

void ShopPage::OnEnable() {
    ShowGold();
}

void ShopPage::OnDestroy() {
    // The callback captures a bare this, so it must leave the list before the page is destroyed.
    User::onGoldChanged.Remove(goldChanged_);
}

void ShopPage::ShowGold() {
    if (gold_txt)
        gold_txt->SetText(std::to_string(User::gold()));
    else
        engine::Log::Error("ShopPage: page \"{}\" has no \"gold_txt\" label; the balance is not shown",
                           GetNode().Name());
}
