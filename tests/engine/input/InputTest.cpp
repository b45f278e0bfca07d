/*
 * Drives the input state the way a frame loop would: BeginFrame opens a frame, Feed or FeedKey
 * adds events, and the getters are read before the next BeginFrame. That state is static and
 * outlives a test, so the input tests clear it with Input::Reset at both ends. The camera tests
 * build a small scene with a real camera and map points between screen pixels and world units.
 * They depend on the screen size, which is global too and is set back after each of them.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

PointerEvent Finger(PointerEvent::Kind kind, int id, float x = 0, float y = 0) {
    return {kind, PointerEvent::Device::Finger, id, {x, y}};
}
PointerEvent Mouse(PointerEvent::Kind kind, float x = 0, float y = 0) {
    return {kind, PointerEvent::Device::Mouse, 0, {x, y}};
}

// Resetting before as well as after means a test starts clean whatever ran earlier and leaves no
// held finger or button to the next one.
struct InputTest : testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

using Kind = PointerEvent::Kind;

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    struct Frame {
        std::vector<PointerEvent> events;
        int count;
        TouchPhase phase;  // of the first touch, when there is one
    };
    // One finger, id 3, over six frames. A frame without events turns Began or Moved into
    // Stationary, and the touch is still counted in the frame where it ends. It is gone one frame
    // later, so the phase in the last row is a filler that is not compared.
    const Frame frames[] = {
        {{Finger(Kind::Down, 3, 10, 20)}, 1, TouchPhase::Began}, {{}, 1, TouchPhase::Stationary},
        {{Finger(Kind::Move, 3, 15, 25)}, 1, TouchPhase::Moved}, {{}, 1, TouchPhase::Stationary},
        {{Finger(Kind::Up, 3, 16, 26)}, 1, TouchPhase::Ended},   {{}, 0, TouchPhase::Ended},
    };
    int index = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(index++);
        Input::BeginFrame();
        for (const auto& event : frame.events) Input::Feed(event);
        // The rows build on each other's state, so a wrong count ends the test here and also keeps
        // GetTouch from being judged without a touch.
        ASSERT_EQ(Input::TouchCount(), frame.count);
        if (frame.count) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
            EXPECT_EQ(Input::GetTouch(0).phase, frame.phase);
        }
    }
}

TEST_F(InputTest, ATouchKeepsBeganForItsFirstFrameAndATapWithinOneFrameEndsAtOnce) {
    Input::BeginFrame();
    Input::Feed(Finger(Kind::Down, 1, 0, 0));
    Input::Feed(Finger(Kind::Move, 1, 5, 5));
    // Finger 2 goes down and up inside one frame. It must still show up as a touch, already Ended,
    // or a quick tap would be lost to code that looks once a frame.
    Input::Feed(Finger(Kind::Down, 2, 50, 50));
    Input::Feed(Finger(Kind::Up, 2, 50, 50));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "moved in the frame it began";
    // The phase stays Began but the position follows the move, so a reader gets the newest point.
    EXPECT_EQ(Input::GetTouch(0).position.x, 5);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, MouseButtonZeroHasDownHeldAndUpFlags) {
    Input::BeginFrame();
    Input::Feed(Mouse(Kind::Down, 7, 8));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary button is tracked";
    EXPECT_EQ(Input::MousePosition().x, 7);

    Input::BeginFrame();
    Input::Feed(Mouse(Kind::Move, 9, 10));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition().y, 10);

    Input::BeginFrame();
    Input::Feed(Mouse(Kind::Up, 9, 10));
    // In the frame of the release the up flag is set while the held flag is already off. The down
    // and up flags last one frame; the held flag spans the frames between.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0) << "the mouse is no touch";

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TheFrameEventsAreTheOnesFedSinceTheFrameBegan) {
    Input::BeginFrame();
    Input::Feed(Mouse(Kind::Down, 1, 1));
    Input::Feed(Finger(Kind::Down, 4, 2, 2));
    ASSERT_EQ(Input::FrameEvents().size(), 2u);
    // Events of both devices share one list in the order they were fed, so the finger comes
    // second.
    EXPECT_EQ(Input::FrameEvents()[1].fingerId, 4);
    Input::BeginFrame();
    EXPECT_TRUE(Input::FrameEvents().empty());
}

struct CameraTest : testing::Test {
    // Members are initialised in the order they are declared: the scene has to exist before the
    // node, and the node before its camera.
    Scene scene;
    Node* eye = scene.CreateNode("camera");
    Camera& camera = eye->AddComponent<Camera>();
    void TearDown() override { Screen::SetSize(720, 1280); }
};

TEST_F(CameraTest, MapsScreenPixelsToWorldUnitsBothWays) {
    struct Case {
        int screenWidth, screenHeight;
        Vec3 cameraAt;
        ScreenPoint screen;
        Vec3 world;
    };
    // The view is 1280 units high at any size, so a unit is height / 1280 pixels, measured from
    // the middle of the screen with y turned upwards. For 1440x2560 that is 2 pixels: x = (1440 -
    // 720) / 2 = 360 and y = (1280 - 2560) / 2 = -640. The camera's position is then added, as the
    // last row shows.
    const Case cases[] = {
        {720, 1280, {}, {0, 0}, {-360, 640, 0}},
        {720, 1280, {}, {360, 640}, {0, 0, 0}},
        {1440, 2560, {}, {1440, 2560}, {360, -640, 0}},  // two pixels a unit
        {1920, 1280, {}, {0, 1280}, {-960, -640, 0}},    // wider: more units across
        {720, 1280, {100, 50, -10}, {360, 640}, {100, 50, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenWidth << "x" << c.screenHeight << " at " << c.screen.x << "," << c.screen.y);
        Screen::SetSize(c.screenWidth, c.screenHeight);
        eye->SetLocalPosition(c.cameraAt);
        const Vec3 world = camera.ScreenToWorld(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        // No arithmetic touches z, which is the camera's own, so it is compared exactly.
        EXPECT_EQ(world.z, c.world.z);
        const ScreenPoint back = camera.WorldToScreen(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
}

// This test has no fixture and therefore calls Reset itself at both ends.
TEST(InputKeys, APressLastsItsFrameAndIsTakenOnce) {
    Input::Reset();
    Input::BeginFrame();
    Input::FeedKey(Key::Enter);
    Input::FeedKey(Key::Left);
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::TakeKeyDown(Key::Enter));
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter)) << "taken by the first reader";
    EXPECT_FALSE(Input::TakeKeyDown(Key::Enter));
    EXPECT_TRUE(Input::GetKeyDown(Key::Left)) << "taking one key leaves the others";
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    Input::Reset();
}

TEST_F(CameraTest, MainIsTheFirstLiveCamera) {
    Node* second = scene.CreateNode("second");
    auto& other = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    // A camera on an inactive node is passed over, so the next one becomes the main camera without
    // any frame in between. The same holds for Destroy below, after which no live camera is left
    // and Main gives null.
    eye->SetActive(false);
    EXPECT_EQ(Camera::Main(), &other);
    second->Destroy();
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace engine
