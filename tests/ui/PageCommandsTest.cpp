/*
 * Drives MyPage through its text addresses, in the form page/method/argument, and checks the
 * resulting page state and messages. A command finds or creates the page, changes currentPage or
 * currentPopup on the root, links prev for the way back and then sends the method to the page.
 * Recorder components write the messages they receive to one static journal, so their order across
 * pages can be compared. Tests empty that journal between stages, and the template library is
 * reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"
#include "ui/MyPage.h"

using engine::Node;

namespace {

// Notes, in the journal shared by every page, each page message its page receives.
struct Recorder : engine::Component {
    static inline std::vector<std::string> journal;

    Recorder() {
        HandleMessage<&Recorder::OnEnter>("OnEnter");
        HandleMessage<&Recorder::OnExit>("OnExit");
        HandleMessage<&Recorder::Refresh>("Refresh");
        HandleMessage<&Recorder::Show>("Show");
    }
    Recorder(const Recorder&) = default;

    // The page's name goes in front, so one list shows both who heard a message and in what order.
    void Note(const std::string& what) { journal.push_back(GetNode().Name() + "." + what); }
    void OnEnter() { Note("OnEnter"); }
    void OnExit() { Note("OnExit"); }
    void Refresh(const std::string& argument) { Note("Refresh(" + argument + ")"); }
    void Show(const std::string& argument) { Note("Show(" + argument + ")"); }
};

struct PageCommandsTest : testing::Test {
    engine::Scene scene;
    Node* rootNode = scene.CreateNode("Root");
    MyPage* rootPage = nullptr;

    void SetUp() override {
        engine::TemplateLibrary::ResetForTests();
        // The journal is static and outlives each fixture, so entries of an earlier test would
        // otherwise show up here.
        Recorder::journal.clear();
        rootNode->AddComponent<Recorder>();
        rootPage = &rootNode->AddComponent<MyPage>();
        for (const char* name : {"A", "B", "C"}) AddPage(name);
    }
    // Registered builders can hold references to a test's local variables, so they must not
    // outlast the test.
    void TearDown() override { engine::TemplateLibrary::ResetForTests(); }

    MyPage* AddPage(const std::string& name) {
        Node* node = rootNode->CreateChild(name);
        node->AddComponent<Recorder>();
        auto* page = &node->AddComponent<MyPage>();
        // Pages start hidden, so the first command that shows one has a visible effect.
        node->SetActive(false);
        return page;
    }
    MyPage* Page(const std::string& name) const { return rootNode->FindChild(name)->GetComponent<MyPage>(); }
    // Reading also empties the journal, so each comparison covers only what happened since the
    // last one.
    std::vector<std::string> TakeJournal() { return std::exchange(Recorder::journal, {}); }
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(PageCommandsTest, TheFirstPageWithoutPageAncestorsIsTheRoot) {
    EXPECT_EQ(MyPage::root.Get(), rootPage);
    Node* later = scene.CreateNode("Other");
    later->AddComponent<MyPage>();
    EXPECT_EQ(MyPage::root.Get(), rootPage);
}

TEST_F(PageCommandsTest, SwitchChainsAndSwitchBacksRerunTheStoredAddresses) {
    MyPage::RootSwitchTo("A/Refresh/1");
    MyPage::RootSwitchTo("B/Refresh/2");
    MyPage::RootSwitchTo("C");
    // In a plain switch the new page enters before the old one exits, and the address's method is
    // sent last, when both have changed.
    EXPECT_EQ(TakeJournal(), (Journal{"A.OnEnter", "A.Refresh(1)", "B.OnEnter", "A.OnExit", "B.Refresh(2)",
                                      "C.OnEnter", "B.OnExit"}));
    EXPECT_EQ(Page("C")->prev.Get(), Page("B"));
    EXPECT_EQ(Page("C")->mycmd, "C");

    // Going back runs the address stored in B's mycmd again, which is why Refresh(2) is heard a
    // second time. It leaves B's prev at A; were C recorded there instead, the second switch back
    // would return to C.
    MyPage::RootSwitchBack();
    EXPECT_EQ(rootPage->currentPage.Get(), Page("B"));
    MyPage::RootSwitchBack();
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));
    EXPECT_EQ(TakeJournal(),
              (Journal{"B.OnEnter", "C.OnExit", "B.Refresh(2)", "A.OnEnter", "B.OnExit", "A.Refresh(1)"}));
    EXPECT_TRUE(Page("A")->GetNode().ActiveSelf());
    EXPECT_FALSE(Page("B")->GetNode().ActiveSelf());

    // A has no previous page: nothing changes.
    MyPage::RootSwitchBack();
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(PageCommandsTest, SwitchingToTheCurrentPageOrTheRootOnlyRerunsTheMethod) {
    MyPage::RootSwitchTo("A/Refresh");
    TakeJournal();
    MyPage::RootSwitchTo("A");
    EXPECT_TRUE(TakeJournal().empty());
    MyPage::RootSwitchTo("A/Refresh/x");
    EXPECT_EQ(TakeJournal(), Journal{"A.Refresh(x)"});
    // Rerunning a method on the current page does not replace its stored address, so a later
    // switch back to A would still use the one it was opened with.
    EXPECT_EQ(Page("A")->mycmd, "A/Refresh");

    // With the page part empty, the method goes to the root itself, and the current page and its
    // history stay as they are.
    MyPage::RootSwitchTo("/Show/y");
    EXPECT_EQ(TakeJournal(), Journal{"Root.Show(y)"});
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));
    EXPECT_FALSE(Page("A")->prev);
}

TEST_F(PageCommandsTest, AddressesSplitIntoThreePartsAtMost) {
    struct Case {
        const char* address;
        Journal received;
    };
    const Case cases[] = {
        {"A", {}},
        {"A/Refresh", {"A.Refresh()"}},
        {"A/Refresh/7", {"A.Refresh(7)"}},
        {"A/Refresh/7/ignored/too", {"A.Refresh(7)"}},
        {"A/Unhandled/7", {}},
    };
    // A is made current first, so the cases record only the method and no OnEnter.
    MyPage::RootSwitchTo("A");
    TakeJournal();
    for (const Case& c : cases) {
        MyPage::RootSwitchTo(c.address);
        EXPECT_EQ(TakeJournal(), c.received) << c.address;
    }
}

TEST_F(PageCommandsTest, PopupsStackOverPopupsAndPopDownUnwinds) {
    MyPage::RootSwitchTo("A");
    MyPage::RootPopUp("B/Show/1");
    MyPage::RootPopUp("C");
    EXPECT_EQ(rootPage->currentPopup.Get(), Page("C"));
    EXPECT_EQ(Page("C")->prev.Get(), Page("B"));
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));

    MyPage::RootPopDown();
    EXPECT_FALSE(Page("C")->GetNode().ActiveSelf());
    EXPECT_EQ(rootPage->currentPopup.Get(), Page("B"));
    MyPage::RootPopDown();
    EXPECT_FALSE(Page("B")->GetNode().ActiveSelf());
    EXPECT_FALSE(rootPage->currentPopup);
    // Popping down with no pop-up open is harmless and leaves currentPopup empty.
    MyPage::RootPopDown();
    EXPECT_FALSE(rootPage->currentPopup);

    // Pop-ups hear only their address's method; the full-screen page stays shown.
    EXPECT_EQ(TakeJournal(), (Journal{"A.OnEnter", "B.Show(1)"}));
    EXPECT_TRUE(Page("A")->GetNode().ActiveSelf());
}

// A double tap opens the current pop-up again: its history stays as it was, so one pop-down closes it.
TEST_F(PageCommandsTest, OpeningTheCurrentPopupAgainKeepsItsHistory) {
    MyPage::RootPopUp("B");
    MyPage::RootPopUp("C");
    MyPage::RootPopUp("C");
    // Were the repeated call to store C as its own previous pop-up, B could no longer be reached
    // from it.
    EXPECT_EQ(Page("C")->prev.Get(), Page("B"));
    MyPage::RootPopDown();
    EXPECT_EQ(rootPage->currentPopup.Get(), Page("B"));
    MyPage::RootPopDown();
    EXPECT_FALSE(rootPage->currentPopup);
}

// Both families set the same currentPopup and prev, so either can close what the other opened
// last: ShowDown closes C, then SlideOut closes B. They differ in messages: sliding sends OnEnter
// and OnExit, while showing sends neither.
TEST_F(PageCommandsTest, SlideAndShowFamiliesShareThePopupHistory) {
    MyPage::RootCmd(CmdType::SlideIn, "B/Show/s");
    MyPage::RootCmd(CmdType::ShowUp, "C");
    EXPECT_EQ(Page("C")->prev.Get(), Page("B"));
    MyPage::RootCmd(CmdType::ShowDown, "");
    MyPage::RootCmd(CmdType::SlideOut, "");
    EXPECT_FALSE(rootPage->currentPopup);
    EXPECT_FALSE(Page("B")->GetNode().ActiveSelf());
    EXPECT_FALSE(Page("C")->GetNode().ActiveSelf());
    EXPECT_EQ(TakeJournal(), (Journal{"B.OnEnter", "B.Show(s)", "B.OnExit"}));
}

TEST_F(PageCommandsTest, TemplatesAreCopiedInactiveUnderTheRootAndReused) {
    int builds = 0;
    engine::TemplateLibrary::Register("Lazy", [&](Node& root) {
        ++builds;
        root.AddComponent<Recorder>();
        root.SetLocalScale({2, 2, 2});
    });
    Page("A")->SwitchTo("Lazy/Refresh");  // commanded from A: not a child of A, so the template is used
    Node* lazy = rootNode->FindChild("Lazy");
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->Name(), "Lazy");
    EXPECT_EQ(lazy->LocalScale(), (engine::Vec3{2, 2, 2}));
    // The builder adds no MyPage, so the page component was put on the copy when the command
    // needed it.
    EXPECT_NE(lazy->GetComponent<MyPage>(), nullptr);
    EXPECT_EQ(TakeJournal(), (Journal{"Lazy.OnEnter", "Lazy.Refresh()"}));

    MyPage::RootPopUp("Lazy");
    // The three pages of the fixture and one Lazy: the pop-up finds the existing child instead of
    // copying the template again.
    EXPECT_EQ(rootNode->ChildCount(), 4u);
    EXPECT_EQ(builds, 1);
}

TEST_F(PageCommandsTest, TemplateCopiesStartInactive) {
    engine::TemplateLibrary::Register("Lazy", [](Node& root) { root.AddComponent<Recorder>(); });
    rootPage->SwitchTransitionIn = SwitchTransitionType::Auto;  // finds the page, shows nothing
    MyPage::RootSwitchTo("Lazy");
    EXPECT_FALSE(rootNode->FindChild("Lazy")->ActiveSelf());
}

TEST_F(PageCommandsTest, AnUnknownPageIsWarnedAboutAndChangesNothing) {
    MyPage::RootSwitchTo("A");
    engine::LogCapture log;
    // For a pop-up an empty address names no page either, so it is refused like an unknown one.
    for (const char* address : {"Missing/Refresh", ""}) {
        MyPage::RootPopUp(address);
        EXPECT_FALSE(rootPage->currentPopup) << address;
    }
    MyPage::RootSwitchTo("Missing/Refresh");
    MyPage::RootSwitchToAnimate("Missing");
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));
    // The warning quotes the page part alone, without the method.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Missing\""));
    EXPECT_EQ(TakeJournal(), Journal{"A.OnEnter"});
}

TEST_F(PageCommandsTest, AnimatedSwitchSendsTheMethodAfterShowingUnlessACallbackReplacesIt) {
    MyPage::RootSwitchToAnimate("A/Refresh/1");
    EXPECT_EQ(TakeJournal(), (Journal{"A.OnEnter", "A.Refresh(1)"}));

    MyPage* currentAtCallback = nullptr;
    // The callback takes the place of the address's method: Refresh(2) is never heard, though the
    // page is still entered.
    MyPage::RootCmd(CmdType::SwitchToAnimate, "B/Refresh/2",
                    [&] { currentAtCallback = rootPage->currentPage.Get(); });
    EXPECT_EQ(rootPage->currentPage.Get(), Page("B"));  // at once, before the transition ends
    scene.RunFor(0.1);
    // Here the old page exits before the new one enters, the reverse of a plain switch.
    EXPECT_EQ(TakeJournal(), (Journal{"A.OnExit", "B.OnEnter"}));
    EXPECT_EQ(currentAtCallback, Page("B"));

    // The given address is not used: the target is B's prev, and A's stored address supplies
    // Refresh(1).
    MyPage::RootSwitchBackAnimate("ignored/Show");
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));
    EXPECT_EQ(TakeJournal(), (Journal{"B.OnExit", "A.OnEnter", "A.Refresh(1)"}));
}

TEST_F(PageCommandsTest, AnAnimatedSwitchBackCompletingAtOnceSeesItsTargetCurrent) {
    MyPage::RootSwitchTo("A");
    MyPage::RootSwitchTo("B");
    MyPage* back = nullptr;
    // With nothing to animate the callback runs inside the call, so currentPage has to be set
    // before the transition starts.
    MyPage::RootSwitchBackAnimate("", [&] { back = rootPage->currentPage.Get(); });
    EXPECT_EQ(back, Page("A"));
    MyPage* direct = nullptr;
    MyPage::RootDirectSwitchBackAnimate("C", [&] { direct = rootPage->currentPage.Get(); });
    EXPECT_EQ(direct, Page("C"));
}

TEST_F(PageCommandsTest, DirectSwitchBackLeavesTheHistoryAlone) {
    MyPage::RootSwitchTo("A");
    MyPage::RootSwitchTo("B/Refresh");
    MyPage::RootSwitchTo("C");
    // A normal switch would make C the prev of B and store the new address. The direct one changes
    // only what is current, so the switch back below still leads to A and not to C.
    MyPage::RootDirectSwitchBackAnimate("B/Refresh/direct");
    EXPECT_EQ(rootPage->currentPage.Get(), Page("B"));
    EXPECT_EQ(Page("B")->prev.Get(), Page("A"));
    EXPECT_EQ(Page("B")->mycmd, "B/Refresh");
    TakeJournal();

    MyPage::RootSwitchBack();
    EXPECT_EQ(rootPage->currentPage.Get(), Page("A"));
    EXPECT_EQ(TakeJournal(), (Journal{"A.OnEnter", "B.OnExit"}));
}
