/*
 * Checks what Scene::Instantiate yields when it copies a node tree: where the references held by
 * components lead, whether copying wakes anything, and what becomes of a component type that has
 * no copy constructor. Each test builds a small tree, instantiates it and compares the copy with
 * the original. Hooks are observed through a Recorder's journal and errors through a LogCapture,
 * which has to exist before the copy is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/Recorder.h"

using namespace engine;

namespace {
struct Label : Component {
    int fontSize = 20;
};

// A template's controller, holding references inside and outside its own tree.
struct Cell : Component {
    Ref<Node> background;           // inside the tree
    Ref<Label> label;               // a component inside the tree
    std::vector<Ref<Node>> layers;  // several, inside
    Ref<Node> pool;                 // outside the tree
    Ref<Cell> self;                 // the component itself
};

// Cannot be copied: it has no copy constructor.
struct Unique : Component {
    Unique() = default;
    Unique(const Unique&) = delete;
};
}  // namespace

TEST(Copy, RemapsReferencesInsideTheTreeAndKeepsThoseOutside) {
    Scene scene;
    Node* pool = scene.CreateNode("pool");
    Node* original = scene.CreateNode("cell");
    original->SetLocalPosition({5, 6, 0});
    Node* bg = original->CreateChild("bg");
    Node* text = bg->CreateChild("label");
    auto& label = text->AddComponent<Label>();
    // Differs from the default of 20, so a label that was freshly constructed instead of copied
    // would show.
    label.fontSize = 42;
    auto& cell = original->AddComponent<Cell>();
    cell.background = bg;
    cell.label = &label;
    cell.layers = {bg, text};
    cell.pool = pool;
    cell.self = &cell;

    // The pool is both the new parent and the target of cell.pool, so that reference must still
    // lead to the same node although the copy now hangs below it.
    Node* copy = scene.Instantiate(*original, pool);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "cell");
    EXPECT_EQ(copy->Parent(), pool);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{5, 6, 0}));

    auto* copied = copy->GetComponent<Cell>();
    ASSERT_NE(copied, nullptr);
    Node* copiedBg = copy->FindChild("bg");
    Node* copiedText = copiedBg->FindChild("label");
    EXPECT_EQ(copied->background.Get(), copiedBg);
    EXPECT_EQ(copied->label.Get(), copiedText->GetComponent<Label>());
    EXPECT_EQ(copied->label->fontSize, 42);
    ASSERT_EQ(copied->layers.size(), 2u);
    EXPECT_EQ(copied->layers[0].Get(), copiedBg);
    EXPECT_EQ(copied->layers[1].Get(), copiedText);
    EXPECT_EQ(copied->self.Get(), copied);
    EXPECT_EQ(copied->pool.Get(), pool) << "references outside the copied tree stay";
    EXPECT_EQ(cell.background.Get(), bg) << "the original is untouched";
}

TEST(Copy, CopyOfAnInactiveTemplateStaysInactiveUntilActivated) {
    std::vector<std::string> journal;
    Scene scene;
    Node* original = scene.CreateNode("template");
    original->SetActive(false);
    // A copied Recorder keeps the journal pointer and the tag, so hooks of either instance land in
    // this one journal; a single Awake at the end shows that the original stayed asleep.
    original->AddComponent<Recorder>(journal, "recorder");

    Node* copy = scene.Instantiate(*original);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"recorder.Awake", "recorder.OnEnable"}));
}

TEST(Copy, ComponentsThatCannotBeCopiedAreLeftOutWithAnError) {
    Scene scene;
    LogCapture log;
    Node* original = scene.CreateNode("thing");
    original->AddComponent<Unique>();
    // Added after the component that fails, so the test also shows that one failure does not keep
    // the others from being copied.
    original->AddComponent<Label>();
    Node* copy = scene.Instantiate(*original);
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    EXPECT_NE(copy->GetComponent<Label>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unique"));
}
