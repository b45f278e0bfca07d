/*
 * Pins down the order in which nodes and components receive their life-cycle hooks, and how
 * activation, enabling and destruction affect updates and running sequences. Recorder components
 * write their hooks into the fixture's journal while the tests change the scene; the expected
 * journal is then compared entry by entry. Activation and destruction write at once, whereas Start
 * and Update need a Scene::Step, so the place of each Step among the checks matters. Tests clear
 * the journal between phases to see the entries of one phase alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "tests/engine/scene/Recorder.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {
struct LifeCycleTest : testing::Test {
    Journal journal;  // outlives the scene, whose end still writes to it
    Scene scene;

    // parent with two components, and one child; built inactive so the order of first activation shows.
    Node* BuildInactiveTree() {
        Node* parent = scene.CreateNode("parent");
        parent->SetActive(false);
        parent->AddComponent<Recorder>(journal, "parent.a");
        parent->AddComponent<Recorder>(journal, "parent.b");
        // No tag is given here, so the entries carry the node's name: child.Awake and so on.
        parent->CreateChild("child")->AddComponent<Recorder>(journal);
        return parent;
    }
};
}  // namespace

TEST_F(LifeCycleTest, ActivationRunsParentsFirstAndEachComponentAwakeThenOnEnable) {
    Node* parent = BuildInactiveTree();
    EXPECT_TRUE(journal.empty()) << "nothing runs for a node created inactive";

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"parent.a.Awake", "parent.a.OnEnable", "parent.b.Awake", "parent.b.OnEnable",
                                "child.Awake", "child.OnEnable"}));
    journal.clear();
    // Activation alone has not written any Start; the hook waits for the first step after it, and
    // again runs parents before children.
    scene.Step(0.016);
    EXPECT_EQ(journal, (Journal{"parent.a.Start", "parent.b.Start", "child.Start"}));
}

TEST_F(LifeCycleTest, DeactivationRunsChildrenFirstAndAwakeAndStartRunOnce) {
    Node* parent = BuildInactiveTree();
    parent->SetActive(true);
    scene.Step(0.016);
    journal.clear();

    parent->SetActive(false);
    // Only the tree is walked in reverse, children before parents; the components within one node
    // still go in the order they were added, a before b.
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "parent.a.OnDisable", "parent.b.OnDisable"}));
    journal.clear();
    parent->SetActive(true);
    scene.Step(0.016);
    // The step after the second activation adds nothing: had Awake or Start run again, its entries
    // would stand in this list.
    EXPECT_EQ(journal, (Journal{"parent.a.OnEnable", "parent.b.OnEnable", "child.OnEnable"}));
}

TEST_F(LifeCycleTest, ChildOfAnInactiveParentWaitsForTheParent) {
    Node* parent = scene.CreateNode("parent");
    parent->SetActive(false);
    Node* child = parent->CreateChild("child");
    auto& recorder = child->AddComponent<Recorder>(journal);
    // ActiveSelf tells the node's own flag, ActiveInHierarchy also counts its ancestors. They
    // differ here because only the parent was switched off.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    scene.Step(0.016);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(recorder.updates, 0);

    parent->SetActive(true);
    scene.Step(0.016);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable", "child.Start"}));
    EXPECT_EQ(recorder.updates, 1);
}

TEST_F(LifeCycleTest, UpdateRunsOnlyForLiveComponentsAndStartComesFirst) {
    Node* node = scene.CreateNode("node");
    auto& recorder = node->AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (Journal{"node.Awake", "node.OnEnable"})) << "added to an active node: at once";
    scene.Step(0.016);
    scene.Step(0.016);
    EXPECT_EQ(recorder.updates, 2);
    // Updates are counted and not journalled, so Start is still the last entry after two steps.
    EXPECT_EQ(journal.back(), "node.Start");

    recorder.SetEnabled(false);
    scene.Step(0.016);
    EXPECT_EQ(recorder.updates, 2);
    EXPECT_EQ(journal.back(), "node.OnDisable");
    recorder.SetEnabled(true);
    scene.Step(0.016);
    EXPECT_EQ(recorder.updates, 3);
}

TEST_F(LifeCycleTest, DisabledComponentIsAwakenedButNotEnabled) {
    Node* node = scene.CreateNode("node");
    node->SetActive(false);
    auto& recorder = node->AddComponent<Recorder>(journal);
    // Disabled before the node is first activated, since a component added to an active node is
    // enabled at once.
    recorder.SetEnabled(false);
    node->SetActive(true);
    EXPECT_EQ(journal, (Journal{"node.Awake"}));
}

TEST_F(LifeCycleTest, DestroyDisablesThenDestroysChildrenFirstAndEmptiesRefs) {
    Node* parent = BuildInactiveTree();
    parent->SetActive(true);
    // Refs instead of plain pointers, because the checks after Destroy look at them when the
    // objects are gone.
    Ref<Node> child = parent->FindChild("child");
    Ref<Recorder> recorder = child->GetComponent<Recorder>();
    journal.clear();

    parent->Destroy();
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "parent.a.OnDisable", "parent.b.OnDisable",
                                "child.OnDestroy", "parent.a.OnDestroy", "parent.b.OnDestroy"}));
    EXPECT_FALSE(child);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(scene.Find("parent"), nullptr);
    scene.Step(0.016);
    EXPECT_EQ(scene.LiveComponentCount(), 0u);
}

TEST_F(LifeCycleTest, NeverAwakenedComponentsGetNoOnDestroy) {
    Node* parent = BuildInactiveTree();
    parent->Destroy();
    EXPECT_TRUE(journal.empty());
}

namespace {
// Destroys another node from inside its own update: the walk must survive it.
struct Destroyer : Component {
    Ref<Node> victim;
    void Update() override {
        // On the second step the victim is already destroyed and the Ref empty, so this check
        // keeps Update from calling through it.
        if (victim) victim->Destroy();
    }
};
}  // namespace

TEST_F(LifeCycleTest, DestroyingDuringTheUpdateWalkIsSafe) {
    Node* killer = scene.CreateNode("killer");
    Node* victim = scene.CreateNode("victim");
    victim->AddComponent<Recorder>(journal);
    killer->AddComponent<Destroyer>().victim = victim;
    scene.Step(0.016);
    scene.Step(0.016);
    EXPECT_EQ(scene.Find("victim"), nullptr);
    // The one component left is the Destroyer itself; the victim's Recorder is gone.
    EXPECT_EQ(scene.LiveComponentCount(), 1u);
}

namespace {
// Never finishes by itself: it adds one to the count for each frame it is resumed in, until
// something outside ends it. It holds a reference, so the counter must outlive the sequence.
Sequence CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame{};
        ++frames;
    }
}
}  // namespace

TEST_F(LifeCycleTest, SequencesEndWithTheirNodeButNotWithADisabledComponent) {
    struct Table {
        const char* what;
        void (*act)(Node&, Component&);
        bool keepsRunning;
    };
    const Table cases[] = {
        {"component disabled", [](Node&, Component& c) { c.SetEnabled(false); }, true},
        {"node deactivated", [](Node& n, Component&) { n.SetActive(false); }, false},
        {"parent deactivated", [](Node& n, Component&) { n.Parent()->SetActive(false); }, false},
        {"node destroyed", [](Node& n, Component&) { n.Destroy(); }, false},
        {"sequences stopped", [](Node&, Component& c) { c.StopAllSequences(); }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        Node* parent = scene.CreateNode("parent");
        Node* node = parent->CreateChild("node");
        auto& owner = node->AddComponent<Recorder>(journal);
        int frames = 0;
        owner.StartSequence(CountFrames(frames));
        scene.Step(0.016);
        ASSERT_EQ(frames, 1);
        row.act(*node, owner);
        scene.Step(0.016);
        EXPECT_EQ(frames, row.keepsRunning ? 2 : 1);
        // In the row that keeps running, the sequence still refers to this round's counter.
        // Destroying the tree ends it before the counter goes out of scope, and clears the scene
        // for the next row.
        parent->Destroy();
        scene.Step(0.016);
    }
}
