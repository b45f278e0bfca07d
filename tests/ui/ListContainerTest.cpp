/*
 * Checks a container that reuses the cells of a list between refreshes, and a helper that scrolls
 * a view in fixed steps. Each container test runs twice, once with cells from NodePool and once
 * with plain copies. A refresh moves a cursor: Reset takes it to the start, GetObject gives the
 * cell under it and makes one if needed, MoveNext passes it, and UnifyRest handles the cells from
 * the cursor on. The scroll tests step the scene by hand and record the position after each frame.
 */
#include "ui/ListContainer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "ui/NodePool.h"
#include "ui/ScrollViewExtension.h"

using engine::Node;
using engine::Vec3;

namespace {

struct Cell : engine::Component {
    // Tells which entry a cell was last filled with; -1 marks one that was never filled.
    int entry = -1;
};

// A template cell placed in a list, as a page's scene has it.
struct ListContainerTest : testing::TestWithParam<bool> {
    engine::Scene scene;
    Node* list = scene.CreateNode("list");
    // MakeSource uses the list, and the list needs the scene, so these three members must stay in
    // this order.
    Cell& source = MakeSource();

    Cell& MakeSource() {
        // The offsets of list and cell add up to the world position (100, 300, 0), which a new
        // item is later expected to have.
        list->SetLocalPosition({100, 0, 0});
        Node* cell = list->CreateChild("cell");
        cell->SetLocalPosition({0, 300, 0});
        // Starts hidden, so a test can see that the container's constructor shows the template
        // item.
        cell->SetActive(false);
        return cell->AddComponent<Cell>();
    }
    // The pool is static and would otherwise carry nodes from one test into the next.
    void SetUp() override { NodePool::ReleaseAll(); }
    void TearDown() override { NodePool::ReleaseAll(); }

    // A page's refresh: fill one cell per entry from the top, hide the rest.
    static void Refresh(ListContainer<Cell>& container, int entries) {
        container.Reset();
        for (int i = 0; i < entries; ++i) {
            Cell* cell = container.GetObject();
            ASSERT_NE(cell, nullptr);
            // Must follow GetObject: the cursor has to pass this cell before the next one is
            // fetched, and UnifyRest would treat a cell that was not passed as unused.
            container.MoveNext();
            cell->GetNode().SetActive(true);
            cell->entry = i;
            // Rows go downwards 120 units apart, so entry 3 is at y -360.
            cell->GetNode().SetLocalPosition({0, -120.f * static_cast<float>(i), 0});
        }
        container.UnifyRest([](Cell& rest) { rest.GetNode().SetActive(false); });
    }
    static std::vector<bool> Shown(const ListContainer<Cell>& container) {
        std::vector<bool> shown;
        for (const auto& cell : container.list()) shown.push_back(cell->GetNode().ActiveSelf());
        return shown;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(PooledOrCopied, ListContainerTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pooled" : "Copied"; });

TEST_P(ListContainerTest, ARefreshWithFewerEntriesKeepsTheSurplusHidden) {
    ListContainer<Cell> container(source, GetParam());
    EXPECT_TRUE(source.GetNode().ActiveSelf()) << "the template item is the first item";
    Refresh(container, 4);
    EXPECT_EQ(container.UsingCount(), 4);
    // The template item counts as a cell, so four entries need only three new ones.
    EXPECT_EQ(container.list().front().Get(), &source);
    EXPECT_EQ(Shown(container), (std::vector<bool>{true, true, true, true}));
    for (const auto& cell : container.list()) EXPECT_EQ(cell->GetNode().Parent(), list);

    Refresh(container, 2);
    EXPECT_EQ(Shown(container), (std::vector<bool>{true, true, false, false}));
    Refresh(container, 0);
    EXPECT_EQ(Shown(container), (std::vector<bool>{false, false, false, false})) << "the template item too";
    EXPECT_EQ(container.UsingCount(), 0);
}

TEST_P(ListContainerTest, AListGrownPastItsSizeAppendsNewItemsAtTheEnd) {
    ListContainer<Cell> container(source, GetParam());
    Refresh(container, 2);
    // Copied by value, to compare with the list after it has grown.
    const std::vector<engine::Ref<Cell>> before = container.list();
    Refresh(container, 4);
    ASSERT_EQ(container.list().size(), 4u);
    EXPECT_EQ(container.list()[0], before[0]);
    EXPECT_EQ(container.list()[1], before[1]);
    EXPECT_EQ(container.list()[3]->entry, 3);
    EXPECT_EQ(container.list()[3]->GetNode().Name(), "cell");
}

TEST_P(ListContainerTest, ANewItemAppearsAtTheTemplateItemsWorldPosition) {
    // The scale makes a difference visible: a plain copy has scale one although the template has
    // two.
    source.GetNode().SetLocalScale({2, 2, 2});
    ListContainer<Cell> container(source, GetParam());
    // Passes the template item without fetching it, so the next GetObject has to make a new cell.
    container.MoveNext();
    Cell* second = container.GetObject();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNode().WorldPosition(), (Vec3{100, 300, 0}));
    EXPECT_EQ(second->GetNode().Parent(), list);
    EXPECT_EQ(container.GetObject(), second) << "GetObject does not advance";
    if (!GetParam()) {
        EXPECT_EQ(second->GetNode().LocalScale(), Vec3::One()) << "a plain copy is unscaled";
    }
}

TEST_P(ListContainerTest, UnifyRestWithoutAHandlerParksTheRestAway) {
    ListContainer<Cell> container(source, GetParam());
    Refresh(container, 3);
    container.Reset();
    container.GetObject();
    // One cell is now in use, so UnifyRest moves only the second and third away and the template
    // item stays shown.
    container.MoveNext();
    container.UnifyRest();
    EXPECT_EQ(container.list()[1]->GetNode().LocalPosition(), ListContainer<Cell>::awayPos);
    EXPECT_EQ(container.list()[2]->GetNode().LocalPosition(), ListContainer<Cell>::awayPos);
    EXPECT_TRUE(source.GetNode().ActiveSelf());

    container.Reset();
    container.UnifyRest();
    EXPECT_EQ(source.GetNode().LocalPosition(), ListContainer<Cell>::awayPos);
    EXPECT_FALSE(source.GetNode().ActiveSelf()) << "with nothing in use the template item hides";
}

TEST_P(ListContainerTest, FindLooksAtItemsInUseAndFreeObjectTakesOneOut) {
    ListContainer<Cell> container(source, GetParam());
    Refresh(container, 3);
    // Moving the cursor again changes how many cells are in use but not their entries, which
    // remain 0, 1 and 2.
    container.Reset();
    container.MoveNext();
    container.MoveNext();  // two in use
    const auto entry = [](int wanted) { return [wanted](Cell& cell) { return cell.entry == wanted; }; };
    EXPECT_EQ(container.Find(entry(1)), container.list()[1].Get());
    EXPECT_EQ(container.Find(entry(2)), nullptr) << "not in use";
    EXPECT_EQ(container.Find({}), nullptr);

    // The pointer is kept because freeing reorders the list: the cell with entry 0 goes to the
    // end, entry 1 moves to the front, and the number in use drops from two to one.
    Cell* freed = container.list()[0].Get();
    container.FreeObject(*freed);
    EXPECT_EQ(container.UsingCount(), 1);
    EXPECT_EQ(container.list().back().Get(), freed);
    EXPECT_EQ(container.list()[0]->entry, 1);
    EXPECT_FALSE(freed->GetNode().ActiveSelf());
    EXPECT_EQ(freed->GetNode().LocalPosition(), ListContainer<Cell>::awayPos);

    Cell& stranger = scene.CreateNode("stranger")->AddComponent<Cell>();
    // A cell that is not in the list is ignored: neither the count nor the stranger's active state
    // changes.
    container.FreeObject(stranger);
    EXPECT_EQ(container.UsingCount(), 1);
    EXPECT_TRUE(stranger.GetNode().ActiveSelf());
}

TEST_P(ListContainerTest, ClearGivesTheItemsUpAndLeavesNothingToHandOut) {
    ListContainer<Cell> container(source, GetParam());
    Refresh(container, 3);
    std::vector<Node*> nodes;
    // Collected first, since the list is empty after Clear. The template item is among them and is
    // given up like the others.
    for (const auto& cell : container.list()) nodes.push_back(&cell->GetNode());
    container.Clear();
    EXPECT_TRUE(container.list().empty());
    if (GetParam()) {
        for (Node* node : nodes) EXPECT_FALSE(node->ActiveSelf());
        // The pool is expected to hand out the node that was returned last.
        EXPECT_EQ(NodePool::Instantiate("cell", list, {}), nodes.back()) << "back in the pool";
    } else {
        for (Node* node : nodes) EXPECT_TRUE(node->IsDestroyed());
    }
    engine::LogCapture log;
    // The template item went with the rest, so there is nothing to make a cell from; the call logs
    // an error and returns null.
    EXPECT_EQ(container.GetObject(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "template item"));
}

TEST_P(ListContainerTest, ACopiedContainerPointsAtTheCopiesItems) {
    ListContainer<Cell> container(source, GetParam());
    Refresh(container, 2);
    struct View : engine::Component {
        // Optional, because the component is added before it has a container to hold.
        std::optional<ListContainer<Cell>> cells;
    };
    auto& view = list->AddComponent<View>();
    view.cells = container;
    // Instantiating the list copies the view along with the cells, and the copied container must
    // refer to the new children, not to the original ones.
    Node* copy = scene.Instantiate(*list);
    const auto& copied = copy->GetComponent<View>()->cells->list();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(&copied[0]->GetNode(), copy->GetChild(0));
    EXPECT_EQ(&copied[1]->GetNode(), copy->GetChild(1));
}

// --- Smooth scroll -----------------------------------------------------------------------------------

namespace {
struct SmoothMoveTest : testing::Test {
    engine::Scene scene;
    Node* node = scene.CreateNode("scroll");
    engine::Panel& panel = node->AddComponent<engine::Panel>();
    engine::ScrollView& scrollView = node->AddComponent<engine::ScrollView>();
    int arrivals = 0;

    // The positions after the call and after each later frame, until it arrived.
    std::vector<float> MoveTo(float destination) {
        std::vector<float> positions;
        // Comparing with the count at the start lets one test call this helper several times. The
        // limit of 20 frames ends the loop if a move never arrives.
        const int before = arrivals;
        ScrollViewExtension::SmoothMoveTo(scrollView, destination, [this] { ++arrivals; });
        positions.push_back(node->LocalPosition().y);
        for (int frame = 0; frame < 20 && arrivals == before; ++frame) {
            scene.Step(0.02);  // one step per frame: steps come every 1/60 s of game time
            positions.push_back(node->LocalPosition().y);
        }
        return positions;
    }
};
}  // namespace

TEST_F(SmoothMoveTest, MovesEightUnitsAStepAndLandsExactlyOnTheDestination) {
    // The first 8 units are moved inside the call. From 16 only 4 remain, so the last step is
    // shortened to end on 20.
    EXPECT_EQ(MoveTo(20), (std::vector<float>{8, 16, 20}));
    EXPECT_EQ(arrivals, 1);
    // The clip offset moves against the node: 20 units up are balanced by -20.
    EXPECT_EQ(panel.clipOffset.y, -20) << "the clip region stays put";
    EXPECT_EQ(MoveTo(0), (std::vector<float>{12, 4, 0}));
    // Further steps after the arrival must neither move the node nor run the callback again.
    scene.RunFor(0.5);
    EXPECT_EQ(node->LocalPosition().y, 0);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(SmoothMoveTest, AMoveToWhereThePanelIsArrivesAtOnce) {
    node->SetLocalPosition({0, 35, 0});
    ScrollViewExtension::SmoothMoveTo(scrollView, 35, [this] { ++arrivals; });
    // With no distance to cover, the callback runs inside the call, before any step.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(node->LocalPosition().y, 35);
    ScrollViewExtension::SmoothMoveTo(scrollView, 35);  // no callback: nothing to run
}

TEST_F(SmoothMoveTest, AMoveEndsWithoutItsCallbackWhenTheViewIsDeactivated) {
    ScrollViewExtension::SmoothMoveTo(scrollView, 100, [this] { ++arrivals; });
    scene.Step(0.02);
    // The call and one step have moved the view by 2 × 8 = 16 units. Deactivating ends the move
    // for good, so it stays at 16 after the node is active again.
    node->SetActive(false);
    node->SetActive(true);
    scene.RunFor(1, 0.02);
    EXPECT_EQ(node->LocalPosition().y, 16);
    EXPECT_EQ(arrivals, 0);
}
