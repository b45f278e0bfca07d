// The pages before the home page: the root page's boot, the assembled game scene, the start page's
// log-in with its reconnect panel, and the login page's default name and submit rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/AndroidInterop.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "overlays/dialogs/ReconnectPage.h"
#include "screens/home/Frame.h"
#include "screens/home/LoginPage.h"
#include "screens/home/RootPage.h"
#include "screens/home/StartPage.h"
#include "screens/scene/GameScene.h"
#include "services/BuildSettings.h"
#include "services/WeChatBridge.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/screens/home/HomeTest.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"

namespace {

using engine::Node;
using PB = PageBuilder;

// A start page whose log-in answers when the test says so.
class ScriptedStartPage : public StartPage {
public:
    // The pending answers, oldest first: the size counts the log-in attempts and back() is the
    // latest. Calling an entry with false or true ends that attempt as failed or successful.
    std::vector<std::function<void(bool)>> asked;

protected:
    void LogIn(const std::function<void(bool)>& done) override { asked.push_back(done); }
};

struct EntryPagesTest : hometest::HomeTest {
    // Takes out the recorder that the first test installs. That recorder is given a vector local
    // to the test body, which is already gone when the fixture is destroyed.
    ~EntryPagesTest() override { engine::platform::AndroidInterop::Install(nullptr); }
    Node* Page(std::string_view name) const { return rootPage->GetNode().FindChild(name); }
    // With no current page the result is the empty string, so comparing with "" checks that no
    // page has been opened yet.
    std::string CurrentPage() const {
        return rootPage->currentPage ? rootPage->currentPage->GetNode().Name() : "";
    }
};

}  // namespace

// Three nodes cover the two lists: one only in groupNodes, one only in initActiveNodes and one in
// both. The last tells the order apart, since it ends up active only if the switching off comes
// first.
TEST_F(EntryPagesTest, TheRootPageSetsTheStartingLayersAsItWakesAndOpensTheHomePageOnItsFirstFrame) {
    std::vector<platformtest::JavaCall> java;
    platformtest::RecordingAndroidInterop::Install(java);
    Node& grouped = *uiRoot->CreateChild("grouped");
    Node& asleep = *uiRoot->CreateChild("asleep");
    asleep.SetActive(false);
    Node& both = *uiRoot->CreateChild("both");
    Node& pages = rootPage->GetNode();
    // The node is inactive while the component is added and its lists are filled, so RootPage
    // wakes at SetActive(true) below with both lists in place.
    pages.SetActive(false);
    auto& boot = pages.AddComponent<RootPage>();
    boot.groupNodes = {&grouped, &both};
    boot.initActiveNodes = {&asleep, &both};
    pages.SetActive(true);
    EXPECT_FALSE(grouped.ActiveSelf());
    EXPECT_TRUE(asleep.ActiveSelf());
    EXPECT_TRUE(both.ActiveSelf()) << "switched off, then on";
    EXPECT_EQ(CurrentPage(), "") << "the first command waits for the first frame";
    EXPECT_TRUE(java.empty());

    Frame();
    EXPECT_EQ(CurrentPage(), "HomePage");
    ASSERT_EQ(java.size(), 1u) << "the chat app is registered once";
    EXPECT_EQ(java[0].className, WeChatBridge::kEntryClass);
    EXPECT_EQ(java[0].method, "registerApp");
    EXPECT_EQ(java[0].Arg<std::string>(0), BuildSettings::Get().WeChatAppID);
    // Half a second more gives a second registration time to show up. The count goes by class name
    // because calls to other classes may be in the list by then.
    Run(0.5);
    // The ad networks start meanwhile and ask the phone for the app's name; the chat app hears nothing more.
    EXPECT_EQ(std::count_if(java.begin(), java.end(),
                            [](const auto& call) { return call.className == WeChatBridge::kEntryClass; }),
              1);
}

TEST_F(EntryPagesTest, TheGameOpensOnTheHomePageOverTheFrameWithTheResourceBarHidden) {
    rootPage->GetNode().Destroy();  // the game brings its own root page
    // Page() and CurrentPage() read this pointer, so neither is of use from here on. The checks go
    // through MyPage::root, which the new root page sets.
    rootPage = nullptr;
    GameScene::Build(*uiRoot);
    Frame();
    ASSERT_TRUE(MyPage::root && MyPage::root->currentPage);
    EXPECT_EQ(MyPage::root->currentPage->GetNode().Name(), "HomePage");
    Node& frame = *uiRoot->FindChild("Frame");
    EXPECT_TRUE(frame.ActiveInHierarchy());
    // Inside the fixture a plain Frame means the method that runs a frame, so the component type
    // needs the leading colons.
    EXPECT_FALSE(frame.GetComponent<::Frame>()->resourceBar->ActiveInHierarchy());
    EXPECT_TRUE(frame.FindChild("Award"));
    EXPECT_TRUE(frame.FindChild("TransitionEffect"));
}

TEST_F(EntryPagesTest, TheStartPageHandsOverToTheHomePageOnceTheUserIsLoggedIn) {
    rootPage->SwitchTo("StartPage");
    Run(0.1);
    EXPECT_EQ(CurrentPage(), "HomePage");
    // The start page's node is still there after the switch, so the state it left its two panels
    // in can be read: both must be off.
    const auto& start = *Page("StartPage")->GetComponent<StartPage>();
    EXPECT_FALSE(start.loading->ActiveSelf());
    EXPECT_FALSE(start.reconnect->ActiveSelf());
}

// Each failure offers the reconnect button once: after two failures one tap still tries only once.
TEST_F(EntryPagesTest, AFailedLogInOffersToReconnectAndEachTapTriesOnceMore) {
    Node& page = *rootPage->GetNode().CreateChild("StartPage");
    // Kept inactive until SwitchTo() shows it, so that loading and reconnect are assigned before
    // the page wakes and uses them.
    page.SetActive(false);
    page.AddComponent<MyPage>();
    auto& start = page.AddComponent<ScriptedStartPage>();
    Node& loading = PB::Child(page, "loading", 0, 0);
    loading.SetActive(false);
    start.loading = &loading;
    Node& reconnect = PB::Child(page, "reconnect", 0, 0);
    reconnect.SetActive(false);
    auto& panel = reconnect.AddComponent<ReconnectPage>();
    panel.reconnect_btn =
        &PB::ButtonNode(reconnect, "reconnect_btn", "btn_primary", 0, -100, 300, 96).GetNode();
    start.reconnect = &reconnect;

    rootPage->SwitchTo("StartPage");
    EXPECT_TRUE(start.asked.empty()) << "the page is drawn before logging in";
    Run(0.1);
    ASSERT_EQ(start.asked.size(), 1u);
    EXPECT_TRUE(loading.ActiveSelf());

    // The first log-in is already asked, so the count is failure + 1 after each tap: 2, then 3. If
    // a failure added another tap handler without dropping the earlier one, the second tap would
    // ask twice and the count would be 4.
    for (std::size_t failure = 1; failure <= 2; ++failure) {
        SCOPED_TRACE(failure);
        // Answers the pending attempt. The tap below appends the next one, which back() then picks
        // up in the following round.
        start.asked.back()(false);
        EXPECT_FALSE(loading.ActiveSelf());
        EXPECT_TRUE(reconnect.ActiveSelf());
        Tap(*panel.reconnect_btn);
        Run(0.1);
        EXPECT_EQ(start.asked.size(), failure + 1);
        EXPECT_TRUE(loading.ActiveSelf());
    }
    // The third attempt succeeds: this time the loading sign goes off and the home page follows
    // instead of the reconnect panel.
    start.asked.back()(true);
    EXPECT_FALSE(loading.ActiveSelf());
    EXPECT_EQ(CurrentPage(), "HomePage");
}

TEST_F(EntryPagesTest, TheDefaultNameIsPlayerAndThreeUpperCaseHexadecimalDigits) {
    const Node& source = *engine::TemplateLibrary::Load("LoginPage");
    const std::regex shape("Player [0-9A-F]{3}");
    std::string drawn;
    // One name could consist of digits alone or letters alone, so 40 pages are drawn. Together
    // they give 120 hexadecimal digits; with even odds, the chance that no letter or no decimal
    // digit is among them is negligible.
    for (int page = 0; page < 40; ++page) {
        Node& login = *scene.Instantiate(source, &rootPage->GetNode());  // wakes at once
        const std::string name = login.GetComponent<LoginPage>()->username_txt->value();
        EXPECT_EQ(name.size(), 10u) << name;
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
        // "Player " takes 7 characters, so this keeps the three drawn digits: "Player 0AF" has
        // size 10 and adds "0AF".
        drawn += name.substr(7);
        login.Destroy();
    }
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](char c) { return std::isalpha(c); })) << drawn;
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](char c) { return std::isdigit(c); })) << drawn;
}

// The sign-up never answers in this build, so a submitted name leaves the page waiting.
TEST_F(EntryPagesTest, OnlyANameThatIsNotEmptyIsSubmittedByTheButtonOrByEnter) {
    rootPage->SwitchTo("LoginPage");
    Frame();
    LoginPage& login = *Page("LoginPage")->GetComponent<LoginPage>();
    Node& error = login.error_txt->GetNode();
    EXPECT_FALSE(error.ActiveSelf());
    struct Case {
        const char* name;
        bool byEnter;
        bool submitted;
    };
    // Each name is tried by the button and by Enter, so both ways must apply the same rule: the
    // empty name is refused twice, the other accepted twice.
    const Case cases[] = {{"", false, false}, {"", true, false}, {"小林", false, true}, {"小林", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.name << (c.byEnter ? "\" by Enter" : "\" by the button"));
        // A submitted case leaves the loading sign on, so it is switched off before the next one.
        // Both signs thus start opposite to what a submission makes of them: it turns loading on
        // and the error off, while a refused name changes neither.
        login.loading->SetActive(false);
        error.SetActive(true);  // as after a failed try
        login.username_txt->SetValue(c.name);
        if (c.byEnter)
            login.username_txt->onSubmit(c.name);
        else
            Tap(*login.ok_btn);
        EXPECT_EQ(login.loading->ActiveSelf(), c.submitted);
        EXPECT_EQ(error.ActiveSelf(), !c.submitted);
        EXPECT_EQ(CurrentPage(), "LoginPage");
    }
}
