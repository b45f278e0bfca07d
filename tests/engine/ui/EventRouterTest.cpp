/*
 * Drives EventRouter with made-up pointer events and compares the lines the buttons' listeners
 * write, in order, with an expected journal. Each test feeds events through Frame, which queues
 * them in Input, lets the router turn them into listener calls and then steps the scene. Input,
 * Screen and EventRouter are used through static calls, so the fixture resets the input and router
 * state around each test. Since whole journals are compared, an extra, missing or reordered call
 * fails a test just as a wrong one does.
 */
#include "engine/ui/EventRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;
using Kind = PointerEvent::Kind;

// A null node becomes "none", so a drag that began on nothing shows up in the journal as "A over
// by none".
std::string NameOf(const Node* node) {
    return node ? node->Name() : "none";
}

// Three 100×100 buttons A, B and C side by side at x = -200, 0 and 200 on a 720×1280 screen (one
// pixel a unit), each writing what it hears into the journal.
struct EventRouterTest : testing::Test {
    Scene scene;
    // Built from scene, so it has to stay declared after it: members are initialised in
    // declaration order.
    Node* root = scene.CreateNode("UI Root");
    Journal journal;

    void SetUp() override {
        Screen::SetSize(720, 1280);
        Input::Reset();
        EventRouter::Reset();
        root->AddComponent<Camera>();
        root->AddComponent<UIRoot>();
        for (const auto& [name, x] : {std::pair{"A", -200.f}, {"B", 0.f}, {"C", 200.f}})
            Button(name, {x, 0, 0});
    }
    // Runs before the fixture's members are destroyed, so the router is reset while the scene's
    // nodes still exist.
    void TearDown() override {
        Input::Reset();
        EventRouter::Reset();
    }

    // Hover is not recorded here; the hover test adds that callback itself, which keeps hover
    // lines out of the other journals.
    Node* Button(const std::string& name, Vec3 position) {
        Node* node = scene.CreateNode(name, root);
        node->SetLocalPosition(position);
        node->AddComponent<BoxCollider2D>();
        auto& listener = UIEventListener::Get(*node);
        listener.onPress.Add(
            [this](Node& n, bool down) { Note(n.Name() + (down ? " press on" : " press off")); });
        listener.onClick.Add([this](Node& n) { Note(n.Name() + " click"); });
        listener.onDragOver.Add(
            [this](Node& n, Node* dragged) { Note(n.Name() + " over by " + NameOf(dragged)); });
        listener.onDragOut.Add(
            [this](Node& n, Node* dragged) { Note(n.Name() + " out by " + NameOf(dragged)); });
        return node;
    }
    void Note(std::string line) { journal.push_back(std::move(line)); }

    // A pointer event at a world position.
    static PointerEvent At(Kind kind, float x, float y = 0, int finger = -1) {
        // World y points up and screen y down, with the world origin at the screen centre: (100,
        // 100) becomes pixel (460, 540). A negative finger number makes it a mouse event.
        return {kind,
                finger < 0 ? PointerEvent::Device::Mouse : PointerEvent::Device::Finger,
                finger,
                {360 + x, 640 - y}};
    }
    // Events given in one call share a frame and are handled in the order fed. Process runs before
    // Step, so it meets the scene as the test left it between two calls.
    void Frame(std::initializer_list<PointerEvent> events) {
        Input::BeginFrame();
        for (const auto& event : events) Input::Feed(event);
        EventRouter::Process(scene);
        scene.Step(1.0 / 60);
    }
};

TEST_F(EventRouterTest, ADragOverThreeNodesEntersEachOnceInOrder) {
    Frame({At(Kind::Down, -200)});
    Frame({At(Kind::Move, -190), At(Kind::Move, -170)});
    // Button A ends at x = -150 and B starts at -50, so -120 lies in the gap and gives the out,
    // and -30 gives the over.
    Frame({At(Kind::Move, -120), At(Kind::Move, -30)});
    Frame({At(Kind::Move, 0), At(Kind::Move, 20)});
    Frame({At(Kind::Move, 160)});
    // The release over C yields only A's press off: no click, and no out for C.
    Frame({At(Kind::Move, 200), At(Kind::Up, 210)});
    EXPECT_EQ(journal, (Journal{"A press on", "A out by A", "B over by A", "B out by A", "C over by A",
                                "A press off"}));
}

TEST_F(EventRouterTest, ClicksOnlyWhenReleasedOnThePressedNodeWithoutHavingLeftIt) {
    // One row of the table: events are sent one per frame, and expected is the full journal they
    // must leave.
    struct Case {
        const char* what;
        std::vector<PointerEvent> events;
        Journal expected;
    };
    const Case cases[] = {
        {"stays on it",
         {At(Kind::Down, -200), At(Kind::Move, -180, 30), At(Kind::Up, -170, 40)},
         {"A press on", "A press off", "A click"}},
        {"released elsewhere", {At(Kind::Down, -200), At(Kind::Up, 0)}, {"A press on", "A press off"}},
        {"leaves and comes back",
         {At(Kind::Down, -200), At(Kind::Move, 0), At(Kind::Move, -200), At(Kind::Up, -200)},
         {"A press on", "A out by A", "B over by A", "B out by A", "A over by A", "A press off"}},
        {"released over nothing",
         {At(Kind::Down, -200), At(Kind::Move, -100, 300), At(Kind::Up, -100, 300)},
         {"A press on", "A out by A", "A press off"}},
        {"went down on nothing",
         {At(Kind::Down, -100), At(Kind::Move, -200), At(Kind::Up, -200)},
         {"A over by none"}},
        {"its release went missing",
         {At(Kind::Down, -200), At(Kind::Down, 0), At(Kind::Up, 0)},
         {"A press on", "A press off", "B press on", "B press off", "B click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        for (const auto& event : c.events) Frame({event});
        EXPECT_EQ(journal, c.expected);
        // The cases share one router, so a node still pressed here would leak into the next case.
        EXPECT_EQ(EventRouter::PressedNode(), nullptr);
    }
}

TEST_F(EventRouterTest, TheReleaseReachesThePressedNodeWithTheFlagOff) {
    Frame({At(Kind::Down, 200)});
    EXPECT_EQ(NameOf(EventRouter::PressedNode()), "C");
    scene.Find("C")->SetActive(false);
    Frame({At(Kind::Up, 200)});
    EXPECT_EQ(journal, (Journal{"C press on", "C press off"})) << "even when switched off in between";
    EXPECT_EQ(EventRouter::PressedNode(), nullptr);

    journal.clear();
    Frame({At(Kind::Down, -200)});
    // With the pressed node gone, the drag goes on without an owner: B hears "over by none", and A
    // gets neither an out nor a press off.
    scene.Find("A")->Destroy();
    Frame({At(Kind::Move, 0), At(Kind::Up, 0)});
    EXPECT_EQ(journal, (Journal{"A press on", "B over by none"})) << "a destroyed node hears nothing";
}

TEST_F(EventRouterTest, EachFingerHasItsOwnPressedAndHoveredNode) {
    Frame({At(Kind::Down, -200, 0, 1), At(Kind::Down, 200, 0, 2)});
    // Finger 2 goes from C to B while finger 1 stays inside A, so only finger 1 ends in a click
    // although their events are interleaved.
    Frame({At(Kind::Move, 0, 0, 2), At(Kind::Move, -210, 0, 1)});
    Frame({At(Kind::Up, -210, 0, 1)});
    Frame({At(Kind::Up, 0, 0, 2)});
    EXPECT_EQ(journal, (Journal{"A press on", "C press on", "C out by C", "B over by C", "A press off",
                                "A click", "C press off"}));
}

TEST_F(EventRouterTest, OnlyTheNearestNodeIsHitAndACoverWithoutListenerBlocks) {
    // D shares A's place but has the smaller z, which is nearer, so A hears nothing.
    Button("D", {-200, 0, -1});
    Frame({At(Kind::Down, -200), At(Kind::Up, -200)});
    EXPECT_EQ(journal, (Journal{"D press on", "D press off", "D click"}));

    journal.clear();
    Node* cover = scene.CreateNode("cover", root);
    cover->SetLocalPosition({0, 0, -2});
    // Spans -500 to 500 both ways and lies in front of D, so it takes the hit although it has no
    // listener to report it.
    cover->AddComponent<BoxCollider2D>().size = {1000, 1000, 0};
    Frame({At(Kind::Down, -200), At(Kind::Up, -200)});
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventRouterTest, RemembersTheWorldPositionOfTheLastEvent) {
    Frame({At(Kind::Move, 100, 100)});
    EXPECT_EQ(EventRouter::LastWorldPosition(), (Vec3{100, 100, 0}));
    // Both events share a frame and the later one wins; x = -100 falls between A and B, so nothing
    // is hit.
    Frame({At(Kind::Down, -100, 200, 3), At(Kind::Move, -100, -20, 3)});
    EXPECT_EQ(EventRouter::LastWorldPosition(), (Vec3{-100, -20, 0}));
    EXPECT_TRUE(journal.empty()) << "nothing was hit";
}

TEST_F(EventRouterTest, TheFreeMouseHoversNodesAndAPressEndsTheHover) {
    for (const char* name : {"A", "B"})
        UIEventListener::Get(*scene.Find(name)).onHover.Add([this](Node& n, bool over) {
            Note(n.Name() + (over ? " hover on" : " hover off"));
        });
    Frame({At(Kind::Move, -200), At(Kind::Move, -190)});
    Frame({At(Kind::Move, 0)});
    // The hover off comes before the press on, and hovering resumes only after the release and its
    // click.
    Frame({At(Kind::Down, 0)});
    Frame({At(Kind::Up, 0), At(Kind::Move, 5)});
    // The finger passes over A without a line, while the mouse at x = 400 is beyond C's edge at
    // 250 and leaves B.
    Frame({At(Kind::Move, -200, 0, 1), At(Kind::Move, 400)});
    EXPECT_EQ(journal, (Journal{"A hover on", "A hover off", "B hover on", "B hover off", "B press on",
                                "B press off", "B click", "B hover on", "B hover off"}))
        << "fingers never hover; the mouse leaving every node ends the hover";
}

}  // namespace
}  // namespace engine
