#include <gtest/gtest.h>

#include <fmt/core.h>

#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "content/PlayerData.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "overlays/dialogs/Alert.h"
#include "overlays/dialogs/DialogTemplates.h"
#include "overlays/dialogs/UseGoldWin.h"
#include "tests/support/GameTest.h"
#include "ui/PageBuilder.h"
#include "ui/ShakeEffect.h"

using engine::Node;
using engine::PointerEvent;
using engine::Vec3;
using Lines = std::vector<std::string>;

namespace {

// The root page scales its pop-ups in and out, so a dialog closed by the unanimated ShowDown is checked
// against the scaling PopUp that opened it.
struct DialogsTest : gametest::GameTest {
    static constexpr double kScaleSeconds = 0.25;  // a little longer than a pop-up's scale

    Lines journal;

    void SetUp() override {
        DialogTemplates::Register();
        rootPage->PopupTransitionIn = PopupTransitionType::ScaleIn;
        rootPage->PopupTransitionOut = PopupTransitionType::ScaleOut;
        // The class-level state outlives the pages: no test sees another's.
        Alert::info_str.clear();
        Alert::ok_callback = nullptr;
        Alert::cancel_callback = nullptr;
        UseGoldWin::ok_callback = nullptr;
    }

    Node* Page(const char* name) const { return rootPage->GetNode().FindChild(name); }
    template <class Dialog>
    Dialog& Shown(const char* name) {
        Run(kScaleSeconds);
        Node* page = Page(name);
        EXPECT_TRUE(page && page->ActiveInHierarchy()) << name << " is not shown";
        return *page->GetComponent<Dialog>();
    }
    bool Visible(const char* name) const {
        Node* page = Page(name);
        return page && page->ActiveInHierarchy();
    }
    void Click(const engine::Button& button) {
        const Vec3 at = button.GetNode().WorldPosition();
        Frame({Mouse(PointerEvent::Kind::Down, at)});
        Frame({Mouse(PointerEvent::Kind::Up, at)});
    }
    // A callback that notes `what`, and whether the dialog `page` was still the shown pop-up.
    std::function<void()> Note(std::string what, const char* page) {
        return [this, what, page] {
            const bool current = rootPage->currentPopup && &rootPage->currentPopup->GetNode() == Page(page);
            journal.push_back(what + (Visible(page) && current ? " while shown" : " after closing"));
        };
    }

    void OnCrystal(Notification& note) {
        journal.push_back(
            fmt::format("CRYSTAL_CHANGE {} {}", note.GetInfo(0).AsInt(), note.GetInfo(1).AsInt()));
    }
    void OnBar(Notification& note) {
        journal.push_back(fmt::format("BAR_CRYSTAL_CHANGE {}", note.GetInfo(0).AsInt()));
    }
    void ListenToBalance() {
        NotificationCenter::Instance().AddListener(NotificationID::CRYSTAL_CHANGE, this,
                                                   &DialogsTest::OnCrystal);
        NotificationCenter::Instance().AddListener(NotificationID::BAR_CRYSTAL_CHANGE, this,
                                                   &DialogsTest::OnBar);
    }
};

}  // namespace

// The second comes while the first is still scaling out: the page is active all along, so it is not
// enabled again, and must still change its message and stay up.
TEST_F(DialogsTest, TwoAlertsInARowEachShowTheirOwnMessage) {
    const std::string first = "\"天，地\"请重新选择旁边格子上相同的字";
    Alert::Show(first);
    Alert& alert = Shown<Alert>("Alert");
    EXPECT_EQ(alert.info->plainText(), first);
    Click(*alert.ok);
    EXPECT_TRUE(Visible("Alert")) << "scaling out";

    Alert::Show("第二条消息");
    EXPECT_EQ(&Shown<Alert>("Alert"), &alert) << "the page is made once and kept";
    EXPECT_EQ(alert.info->plainText(), "第二条消息");
    Run(1);
    EXPECT_TRUE(Visible("Alert"));
    EXPECT_EQ(Alert::info_str, "第二条消息");
}

TEST_F(DialogsTest, EachAlertButtonRunsItsOwnCallbackOnceBeforeClosingAndClearsTheStoredState) {
    struct Case {
        const char* name;
        engine::Ref<engine::Button> Alert::*button;
        Lines expected;
    };
    const Case cases[] = {
        {"ok", &Alert::ok, {"ok while shown"}},
        {"cancel", &Alert::cancel, {"cancel while shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Alert::Show("确定要离开吗？", Note("ok", "Alert"), Note("cancel", "Alert"));
        Alert& alert = Shown<Alert>("Alert");
        Click(*(alert.*c.button));
        Run(kScaleSeconds);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(Visible("Alert"));
        EXPECT_EQ(Alert::info_str, "");
        EXPECT_FALSE(Alert::ok_callback);
        EXPECT_FALSE(Alert::cancel_callback);

        // An alert raised without callbacks runs none of the earlier ones.
        Alert::Show("没有回调");
        Click(*(Shown<Alert>("Alert").*c.button));
        Run(kScaleSeconds);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(Visible("Alert"));
    }
}

// The running callback replaces itself through Show; what it captured must outlive that.
TEST_F(DialogsTest, ACallbackMayRaiseTheAlertAgainWhileItRuns) {
    const std::string captured(64, 'x');  // on the heap, so a callback destroyed while running is caught
    Alert::Show("第一条", [this, captured] {
        Alert::Show("第二条", [] {});
        journal.push_back(captured);
    });
    Click(*Shown<Alert>("Alert").ok);
    EXPECT_EQ(journal, Lines{captured});
}

// Pages are made on first use: one made after the alert must still lie below it.
TEST_F(DialogsTest, TheVeilKeepsTapsFromThePagesBelowEvenThoseMadeAfterTheAlert) {
    Alert::Show("先建好提示框");
    Click(*Shown<Alert>("Alert").ok);
    Run(kScaleSeconds);
    Node& later = PageBuilder::Child(rootPage->GetNode(), "Later", 0, 0);
    auto& below = PageBuilder::ButtonNode(later, "below", "btn_primary", 0, 500, 200, 96);
    int belowClicks = 0;
    below.onClick.Add([&] { ++belowClicks; });

    Alert::Show("挡住下面的按钮");
    Shown<Alert>("Alert");
    Click(below);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(Visible("Alert"));
}

TEST_F(DialogsTest, TheBalanceLineFlagsABalanceTooSmallForAHint) {
    struct Case {
        int balance;
        const char* text;
    };
    const Case cases[] = {
        {10, "[87949F]持有金币：[-][E7D72E]10[-]"},
        {9, "[87949F]持有金币：[-][E7D72E]9（金币不足）[-]"},
        {0, "[87949F]持有金币：[-][E7D72E]0（金币不足）[-]"},
        {1234, "[87949F]持有金币：[-][E7D72E]1234[-]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        PlayerData::Instance().Crystal(c.balance);
        UseGoldWin::Show({});
        UseGoldWin& window = Shown<UseGoldWin>("UseGoldWin");
        EXPECT_EQ(window.own_gold->text(), c.text);
        EXPECT_EQ(window.own_gold->GetNode().LocalPosition(), UseGoldWin::kBalancePosition);
        // The longest realistic lines stay on the strip, clear of the coin badge.
        const Node& card = *window.own_gold->GetNode().Parent();
        const engine::Rect text = window.own_gold->WorldRect();
        const engine::Rect strip = card.FindChild("balance_bg")->GetComponent<engine::Sprite>()->WorldRect();
        const engine::Rect coin = card.FindChild("coin")->GetComponent<engine::Sprite>()->WorldRect();
        EXPECT_GT(text.x, coin.x + coin.width);
        EXPECT_LT(text.x + text.width, strip.x + strip.width);
        Click(*window.cancel);
        Run(kScaleSeconds);
    }
}

TEST_F(DialogsTest, PayingForAHintPostsBothBalancesThenRunsTheCallbackAndCloses) {
    PlayerData::Instance().Crystal(10);
    ListenToBalance();
    UseGoldWin::Show(Note("hint", "UseGoldWin"));
    Click(*Shown<UseGoldWin>("UseGoldWin").ok);

    EXPECT_EQ(journal, (Lines{"CRYSTAL_CHANGE 10 0", "BAR_CRYSTAL_CHANGE 0", "hint while shown"}));
    EXPECT_EQ(PlayerData::Instance().Crystal(), 0);
    EXPECT_FALSE(UseGoldWin::ok_callback);
    // ShowDown hides the popped-up dialog at once, without the scale-out.
    EXPECT_FALSE(Visible("UseGoldWin"));
    EXPECT_FALSE(rootPage->currentPopup);
}

TEST_F(DialogsTest, WithoutEnoughCoinsOkShakesTheBalanceBackToItsRestAndSpendsNothing) {
    PlayerData::Instance().Crystal(9);
    ListenToBalance();
    UseGoldWin::Show(Note("hint", "UseGoldWin"));
    UseGoldWin& window = Shown<UseGoldWin>("UseGoldWin");
    Node& line = window.own_gold->GetNode();
    const Vec3 start = UseGoldWin::kBalancePosition + Vec3{-UseGoldWin::kShakeOffset, 0, 0};

    window.OnOk();  // the handler itself, to see where the shake starts before its first step
    EXPECT_EQ(line.LocalPosition(), start);
    Run(0.05);
    EXPECT_NE(line.LocalPosition(), UseGoldWin::kBalancePosition) << "still shaking";
    // A second tap mid-shake starts from the rest again, so it settles there, not where it had got to.
    Click(*window.ok);
    EXPECT_NE(line.LocalPosition(), UseGoldWin::kBalancePosition) << "shaking again";
    Run(1);
    EXPECT_EQ(line.LocalPosition(), UseGoldWin::kBalancePosition);
    EXPECT_FALSE(line.GetComponent<ShakeEffect>()->Enabled());

    EXPECT_EQ(journal, Lines{});
    EXPECT_EQ(PlayerData::Instance().Crystal(), 9);
    EXPECT_TRUE(Visible("UseGoldWin"));
    EXPECT_TRUE(UseGoldWin::ok_callback) << "the dialog is still open for this hint";
}

TEST_F(DialogsTest, CancelForgetsTheHintAndALaterOkRunsOnlyTheNewOne) {
    PlayerData::Instance().Crystal(30);
    UseGoldWin::Show(Note("first", "UseGoldWin"));
    Click(*Shown<UseGoldWin>("UseGoldWin").cancel);
    Run(kScaleSeconds);
    EXPECT_FALSE(Visible("UseGoldWin"));
    EXPECT_FALSE(UseGoldWin::ok_callback);
    EXPECT_EQ(PlayerData::Instance().Crystal(), 30);

    UseGoldWin::Show(Note("second", "UseGoldWin"));
    Click(*Shown<UseGoldWin>("UseGoldWin").ok);
    EXPECT_EQ(journal, Lines{"second while shown"});
    EXPECT_EQ(PlayerData::Instance().Crystal(), 20) << "one payment for one tap";
    EXPECT_FALSE(Visible("UseGoldWin"));
}

TEST_F(DialogsTest, ADialogPageWithoutItsPartsLogsWhatIsMissingAndGoesOn) {
    engine::TemplateLibrary::Register("Alert", [](Node& page) {
        page.AddComponent<MyPage>();
        page.AddComponent<Alert>();
    });
    engine::TemplateLibrary::Register("UseGoldWin", [](Node& page) {
        page.AddComponent<MyPage>();
        page.AddComponent<UseGoldWin>();
    });
    Alert::Show("看不见的消息");
    Run(kScaleSeconds);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Alert: page \"Alert\" has no \"ok\" button"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no \"cancel\" button"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "has no \"info\" label; message \"看不见的消息\" not shown"));

    PlayerData::Instance().Crystal(9);
    UseGoldWin::Show({});
    Shown<UseGoldWin>("UseGoldWin").OnOk();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "UseGoldWin: page \"UseGoldWin\" has no \"own_gold\" label"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no shaking \"own_gold\""));
    EXPECT_EQ(PlayerData::Instance().Crystal(), 9);
}
