/*
 * Checks what MyPageAnimateGroup does to the animations it finds under a page node. Each test
 * builds elements below the fixture's page, passes the page to Init with a direction, and reads
 * back the delays, numbers, positions or blocked colliders that result. The elements must be set
 * up before Init, as that is when they are read. Where the play itself matters, PlayIn or PlayOut
 * follows Init and simulated scene time carries it to its callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Panel.h"
#include "ui/MyPageAnimateGroup.h"
#include "ui/PageAnimations.h"

using engine::Node;

namespace {

struct AnimationGroupTest : testing::Test {
    engine::Scene scene;
    Node* page = scene.CreateNode("Page");

    BaseAnimation& Element(int index) {
        Node* node = page->CreateChild("element");
        auto& animation = node->AddComponent<ScaleAnimation>();
        animation.index = index;
        return animation;
    }
};

}  // namespace

// A spread of 0.4 s is shared out among the distinct indexes, and an element waits one share for
// each distinct index played before it. In plays ascending, Out descending: indexes 1, 1, 4 make
// two shares of 0.2 s, so going out 4 starts at 0 and both 1s at 0.2.
TEST_F(AnimationGroupTest, DelaysStaggerOverTheDistinctIndexes) {
    struct Case {
        std::vector<int> indexes;
        SwitcherAnimateDir dir;
        std::vector<float> delays;
    };
    const Case cases[] = {
        {{3, 0, 1, 2}, SwitcherAnimateDir::In, {0.3f, 0, 0.1f, 0.2f}},
        {{3, 0, 1, 2}, SwitcherAnimateDir::Out, {0, 0.3f, 0.2f, 0.1f}},
        {{5, 5, 5}, SwitcherAnimateDir::In, {0, 0, 0}},
        {{1, 1, 4}, SwitcherAnimateDir::Out, {0.2f, 0.2f, 0}},
    };
    for (const Case& c : cases) {
        // Counting down keeps the positions still to visit valid whether or not a destroyed child
        // leaves the list at once. The zero step then lets the scene run once without moving time,
        // before the next case builds its own elements.
        for (std::size_t child = page->ChildCount(); child-- > 0;) page->GetChild(child)->Destroy();
        scene.Step(0);
        std::vector<BaseAnimation*> elements;
        for (int index : c.indexes) elements.push_back(&Element(index));
        MyPageAnimateGroup group;
        group.Init(*page, c.dir);
        EXPECT_EQ(group.GetAnimationsCount(), c.indexes.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            EXPECT_NEAR(elements[i]->delay, c.delays[i], 1e-5f) << i;
    }
}

TEST_F(AnimationGroupTest, SameDelayAnimationCopiesTheOthersDelay) {
    BaseAnimation& first = Element(0);
    Element(1);
    BaseAnimation& late = Element(2);
    // Going out, index 2 would start first, at 0; the link replaces that with first's delay, two
    // shares of 0.4 / 3 s, about 0.267. The linked element's index still counts as distinct, or
    // the share would be 0.2 s.
    late.sameDelayAnimation = &first;
    MyPageAnimateGroup group;
    group.Init(*page, SwitcherAnimateDir::Out);
    EXPECT_NEAR(first.delay, 0.4f * 2 / 3, 1e-5f);
    EXPECT_FLOAT_EQ(late.delay, first.delay);
}

TEST_F(AnimationGroupTest, CollidersAreBlockedUntilTheLastAnimationEnds) {
    BaseAnimation& played = Element(0);
    BaseAnimation& skipped = Element(-1);
    auto& onPlayed = played.GetNode().AddComponent<engine::BoxCollider2D>();
    auto& onSkipped = skipped.GetNode().AddComponent<engine::BoxCollider2D>();
    // Off before Init, so it must stay off at the end: the group gives back only the colliders it
    // blocked itself.
    auto& alreadyOff = page->AddComponent<engine::BoxCollider2D>();
    alreadyOff.SetEnabled(false);

    MyPageAnimateGroup group;
    group.Init(*page, SwitcherAnimateDir::Out);
    EXPECT_EQ(group.GetAnimationsCount(), 1u);
    EXPECT_FALSE(onPlayed.Enabled());
    EXPECT_FALSE(onSkipped.Enabled());

    int over = 0;
    // A lone index waits 0 s and plays for 0.1 s, so the first check falls inside the play and the
    // second, at 0.15 s, after it.
    group.PlayOut([&] { ++over; });
    scene.RunFor(0.05);
    EXPECT_EQ(over, 0);
    EXPECT_FALSE(onPlayed.Enabled());
    scene.RunFor(0.1);
    EXPECT_EQ(over, 1);
    EXPECT_TRUE(onPlayed.Enabled());
    EXPECT_TRUE(onSkipped.Enabled());
    EXPECT_FALSE(alreadyOff.Enabled());
    EXPECT_EQ(skipped.GetNode().LocalScale(), engine::Vec3::One());  // left out of the play
    EXPECT_EQ(played.GetNode().LocalScale(), (engine::Vec3{0, 0, 0}));
}

TEST_F(AnimationGroupTest, AGroupOfContainersOnlyFinishesAtOnce) {
    Node* list = page->CreateChild("list");
    list->AddComponent<ContainerAnimation>().index = 2;
    auto& rowA = list->CreateChild("a")->AddComponent<ContainerAnimation>();
    auto& rowB = list->CreateChild("b")->AddComponent<ContainerAnimation>();
    MyPageAnimateGroup group;
    group.Init(*page, SwitcherAnimateDir::In);
    EXPECT_EQ(rowA.index, 2);  // numbered from the container's own index on
    EXPECT_EQ(rowB.index, 3);
    int over = 0;
    // Containers have no motion of their own to wait for, so the callback runs inside PlayIn,
    // without a scene step.
    group.PlayIn([&] { ++over; });
    EXPECT_EQ(over, 1);
}

TEST_F(AnimationGroupTest, ASlideOnADesignSizedScreenSitsAtItsUnanchoredPosition) {
    auto& slide = page->CreateChild("slide")->AddComponent<SlideAnimation>();
    slide.noAnchorPosition = {-200, 300};
    MyPageAnimateGroup group;
    group.Init(*page, SwitcherAnimateDir::In);  // screen 720×1280 and the UI's defaults
    EXPECT_EQ(slide.GetNode().LocalPosition(), (engine::Vec3{-200, 300, 0}));
}

// A clipping list numbers only the rows inside its window (here 160 high about the list's origin, so
// from y 80 down to -80, moved by the clip offset); the others keep their index (9 here).
TEST_F(AnimationGroupTest, AClippedContainerNumbersTheRowsInItsWindow) {
    struct Case {
        const char* what;
        int containerIndex;
        float clipOffsetY;
        std::vector<float> rowYs;
        std::vector<int> indexes;
    };
    // In the third case the offset of -54 puts the window from 26 down to -134: rows at -24, -78
    // and -132 get 3, 4 and 5, and -186 is outside. A container index of 0 differs: the row before
    // the first visible one takes 0 and the visible ones follow from 1, unless the first visible
    // row sits on the bottom edge.
    const Case cases[] = {
        {"rows above and below the window", 3, 0, {100, -24, -78, -132}, {9, 3, 4, 9}},
        {"the window's edges count as inside", 1, 0, {80, -80, -81}, {1, 2, 9}},
        {"scrolled down by a row", 3, -54, {-24, -78, -132, -186}, {3, 4, 5, 9}},
        {"from 0, the row before the first visible one starts too", 0, 0, {100, -24, -78}, {0, 1, 2}},
        {"from 0, a first row on the bottom edge starts alone", 0, 0, {100, -80}, {9, 0}},
    };
    for (const Case& c : cases) {
        for (std::size_t child = page->ChildCount(); child-- > 0;) page->GetChild(child)->Destroy();
        scene.Step(0);
        Node* list = page->CreateChild("list");
        list->AddComponent<ContainerAnimation>().index = c.containerIndex;
        auto& panel = list->AddComponent<engine::Panel>();
        panel.clipping = engine::Panel::Clipping::Clip;
        panel.baseClipRegion = {0, 0, 272, 160};
        panel.clipOffset = {0, c.clipOffsetY, 0};
        std::vector<BaseAnimation*> rows;
        for (float y : c.rowYs) {
            Node* row = list->CreateChild("row");
            row->SetLocalPosition({0, y, 0});
            rows.push_back(&row->AddComponent<ScaleAnimation>());
            rows.back()->index = 9;
        }
        MyPageAnimateGroup group;
        group.Init(*page, SwitcherAnimateDir::In);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->index, c.indexes[i]) << c.what << ", row " << i;
    }
}
