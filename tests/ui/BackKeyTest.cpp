/*
 * Checks which page's button a press of the back key clicks, and when. The fixture builds two
 * hidden pages under a root page, and each test arranges them with the static Root commands of
 * MyPage, feeds key presses frame by frame and compares the two click counters. A press belongs to
 * the page on top at that moment: it may wait for that page's button to become live, but it never
 * passes to another page.
 */
#include "ui/BackKey.h"

#include <gtest/gtest.h>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/UIEventListener.h"
#include "ui/MyPage.h"

namespace {

// A root page with two pages, each with a back button that counts its clicks.
struct BackKeyTest : testing::Test {
    engine::Scene scene;
    engine::Node* rootNode = scene.CreateNode("Root");
    int clicksA = 0;
    int clicksB = 0;
    engine::Node* buttonA = nullptr;

    void SetUp() override {
        engine::TemplateLibrary::ResetForTests();
        engine::Input::Reset();
        // The root's page component comes first: the Root commands act on the first page that has
        // no page above it.
        rootNode->AddComponent<MyPage>();
        buttonA = AddPage("A", clicksA);
        AddPage("B", clicksB);
    }
    void TearDown() override { engine::TemplateLibrary::ResetForTests(); }

    engine::Node* AddPage(const std::string& name, int& clicks) {
        engine::Node* page = rootNode->CreateChild(name);
        page->AddComponent<MyPage>();
        engine::Node* button = page->CreateChild("btn_back");
        button->AddComponent<engine::BoxCollider2D>();
        // The handler keeps a reference to the counter, which is a fixture member and so lasts as
        // long as the scene's buttons are stepped.
        engine::UIEventListener::Get(*button).onClick.Add([&clicks](engine::Node&) { ++clicks; });
        page->AddComponent<BackKey>().button = button;
        page->SetActive(false);
        return button;
    }
    // One frame in which the back key went down.
    void PressBack() {
        // BeginFrame opens the frame before the key is fed, so the key counts as pressed in the
        // step that follows and not in later frames.
        engine::Input::BeginFrame();
        engine::Input::FeedKey(engine::Key::Back);
        scene.Step(1.0 / 60);
    }
    void Frames(double seconds) {
        // Part frames are dropped: 0.1 s gives 6 frames and 0.5 s gives 30.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            engine::Input::BeginFrame();
            scene.Step(1.0 / 60);
        }
    }
};

TEST_F(BackKeyTest, OnlyThePageOnTopIsPressed) {
    MyPage::RootSwitchTo("A");
    PressBack();
    EXPECT_EQ(clicksA, 1);

    MyPage::RootPopUp("B");
    PressBack();
    EXPECT_EQ(clicksA, 1) << "a pop-up is over the page";
    EXPECT_EQ(clicksB, 1);

    MyPage::RootPopDown();
    engine::Input::BeginFrame();
    scene.Step(1.0 / 60);
    EXPECT_EQ(clicksA, 1) << "no key, no click";
}

TEST_F(BackKeyTest, AHiddenOrDisabledButtonIsNotPressed) {
    MyPage::RootSwitchTo("A");
    buttonA->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    PressBack();
    buttonA->GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    // No frame runs between enabling the collider and hiding the button, so the first press, which
    // may still be waiting, finds no moment at which the button is live.
    buttonA->SetActive(false);
    PressBack();
    EXPECT_EQ(clicksA, 0);
}

TEST_F(BackKeyTest, OnePressClosesThePopupOnlyNotThePageItUncovers) {
    MyPage::RootSwitchTo("A");
    MyPage::RootPopUp("B");
    // Added beside the counting handler, so one click on B both counts and closes it. A is then on
    // top within the same press, and the extra frames would show a click passed on to it late.
    engine::UIEventListener::Get(*rootNode->FindChild("B")->FindChild("btn_back"))
        .onClick.Add([](engine::Node&) { MyPage::RootPopDown(); });
    PressBack();
    Frames(0.1);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(BackKeyTest, APopupHiddenWithoutAPopDownCoversNothing) {
    MyPage::RootSwitchTo("A");
    MyPage::RootPopUp("B");
    rootNode->FindChild("B")->SetActive(false);
    PressBack();
    EXPECT_EQ(clicksA, 1);
}

// A page switched to with a transition is current before its button is live: the press waits for it, a
// while, and is dropped when another page comes on top first.
TEST_F(BackKeyTest, APressWaitsForThePageItWasFor) {
    MyPage::RootSwitchTo("A");
    buttonA->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    PressBack();
    Frames(0.5);
    EXPECT_EQ(clicksA, 0);
    buttonA->GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    Frames(0.1);
    EXPECT_EQ(clicksA, 1);

    buttonA->SetActive(false);
    PressBack();
    Frames(BackKey::kPressKeptSeconds + 0.5);
    buttonA->SetActive(true);
    Frames(0.1);
    EXPECT_EQ(clicksA, 1) << "kept too long";

    buttonA->SetActive(false);
    PressBack();
    // B comes on top while the press for A is waiting, which drops it; A's button is live again
    // afterwards, yet gets no click.
    MyPage::RootPopUp("B");
    Frames(0.1);
    buttonA->SetActive(true);
    MyPage::RootPopDown();
    Frames(0.1);
    EXPECT_EQ(clicksA, 1) << "the press was for A, not for B";
    EXPECT_EQ(clicksB, 0);
}

}  // namespace
