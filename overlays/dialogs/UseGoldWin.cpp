#include "overlays/dialogs/UseGoldWin.h"

#include <fmt/core.h>

#include <cstddef>
#include <limits>
#include <utility>

#include "base/NotificationCenter.h"
#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"
#include "ui/ShakeEffect.h"

void UseGoldWin::Show(std::function<void()> _ok_callback) {
    ok_callback = std::move(_ok_callback);
    MyPage::RootCmd(CmdType::PopUp, "UseGoldWin/OnEnter");
}

void UseGoldWin::Awake() {
    if (ok)
        ok->onClick.Add([this] { OnOk(); });
    else
        engine::Log::Error("UseGoldWin: page \"{}\" has no \"ok\" button; hints cannot be bought",
                           GetNode().Name());
    if (cancel)
        cancel->onClick.Add([this] { OnCancel(); });
    else
        engine::Log::Error("UseGoldWin: page \"{}\" has no \"cancel\" button; it cannot be closed",
                           GetNode().Name());
}

void UseGoldWin::OnEnable() {
    // Last among the pages: drawn and hit above those made after the dialog was.
    GetNode().SetSiblingIndex(std::numeric_limits<std::size_t>::max());
}

void UseGoldWin::OnEnter() {
    if (!own_gold) {
        engine::Log::Error("UseGoldWin: page \"{}\" has no \"own_gold\" label; balance not shown",
                           GetNode().Name());
        return;
    }
    engine::Node& line = own_gold->GetNode();
    // A shake left running when the page closed would carry on from where it was.
    if (auto* shake = line.GetComponent<ShakeEffect>()) shake->SetEnabled(false);
    line.SetLocalPosition(kBalancePosition);
    const int balance = PlayerData::Instance().Crystal();
    own_gold->SetText(balance < kHintCost
                          ? fmt::format("[87949F]持有金币：[-][E7D72E]{0}（金币不足）[-]", balance)
                          : fmt::format("[87949F]持有金币：[-][E7D72E]{0}[-]", balance));
}

void UseGoldWin::OnOk() {
    const int balance = PlayerData::Instance().Crystal();
    if (balance < kHintCost) {
        ShakeBalance();
        return;
    }
    PlayerData::Instance().Crystal(balance - kHintCost);
    NotificationCenter::Instance().Notify(NotificationID::BAR_CRYSTAL_CHANGE, balance - kHintCost);
    // A copy runs: the callback may call Show, which replaces the stored one while it is running.
    if (const std::function<void()> callback = ok_callback) callback();
    MyPage::RootCmd(CmdType::ShowDown, "");
    ok_callback = nullptr;
}

void UseGoldWin::OnCancel() {
    MyPage::RootCmd(CmdType::PopDown, "");
    ok_callback = nullptr;
}

void UseGoldWin::ShakeBalance() {
    auto* shake = own_gold ? own_gold->GetComponent<ShakeEffect>() : nullptr;
    if (!shake) {
        engine::Log::Error("UseGoldWin: page \"{}\" has no shaking \"own_gold\"; refusal not shown",
                           GetNode().Name());
        return;
    }
    engine::Node& line = own_gold->GetNode();
    // A tap during a shake starts again from the rest, not from where the shake has got to.
    if (shake->Enabled()) line.SetLocalPosition(shake->endPos);
    shake->Trigger(line.LocalPosition() + engine::Vec3{-kShakeOffset, 0, 0});
}
