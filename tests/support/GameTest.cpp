/*
 * Builds and drives a small game scene for tests. Construction clears process-wide state before
 * installing preferences, assets, seed and screen size, then builds the UI root that input is
 * routed through; destruction clears the state again. Input helpers turn world points into screen
 * events, and each frame feeds them, routes them and then steps the scene.
 */
#include "tests/support/GameTest.h"

#include "base/NotificationCenter.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/Prefs.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/Fireworks.h"
#include "engine/ui/UIRoot.h"
#include "services/MobileNative.h"
#include "services/SoundManager.h"
#include "tests/support/ContentReset.h"
#include "ui/NodePool.h"

namespace gametest {

namespace {

void ResetProcessState() {
    ResetContent();
    Singleton<NotificationCenter>::ResetForTests();
    NodePool::ReleaseAll();
    engine::TemplateLibrary::ResetForTests();
    engine::Input::Reset();
    engine::EventRouter::Reset();
    SoundManager::ResetForTests();
    MobileNative::ResetForTests();
    engine::MainThreadQueue::ResetForTests();
}

}  // namespace

GameTest::GameTest() {
    ResetProcessState();
    engine::InstallPrefs(engine::PreferenceStore::InMemory());
    engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    // A fixed seed gives each test the same random sequence on every run.
    engine::Random::Seed(20261223);
    engine::Screen::SetSize(720, 1280);
    engine::Fireworks::Register();
    uiRoot = scene.CreateNode("UI Root");
    // The event helpers convert points through the main camera, so it must exist before any input
    // is made.
    uiRoot->AddComponent<engine::Camera>();
    uiRoot->AddComponent<engine::UIRoot>();
    rootPage = &uiRoot->CreateChild("Pages")->AddComponent<MyPage>();
}

GameTest::~GameTest() {
    // This body runs before the members are destroyed, so the scene and its nodes still exist
    // during the reset.
    ResetProcessState();
    engine::Resources::SetRoot({});
    engine::InstallPrefs(nullptr);
}

void GameTest::Frame(std::initializer_list<engine::PointerEvent> events) {
    engine::Input::BeginFrame();
    for (const auto& event : events) engine::Input::Feed(event);
    engine::EventRouter::Process(scene);
    scene.Step(1.0 / 60.0);
}

void GameTest::Run(double seconds) {
    // The small tolerance absorbs rounding: 60 steps of 1/60 may sum to just under 1, which would
    // otherwise cost a 61st frame.
    const double end = scene.GetClock().UnscaledTime() + seconds - 1e-9;
    while (scene.GetClock().UnscaledTime() < end) Frame();
}

void GameTest::Tap(const engine::Node& node) {
    const auto* area = node.GetComponent<engine::BoxCollider2D>();
    const engine::Rect r = area ? area->WorldRect() : engine::Rect{};
    // The point is computed once, before the press, so the release lands on the same spot even if
    // the press moves or removes the node.
    const engine::Vec3 at =
        area ? engine::Vec3{r.x + r.width / 2, r.y + r.height / 2, 0} : node.WorldPosition();
    Frame({Mouse(engine::PointerEvent::Kind::Down, at)});
    Frame({Mouse(engine::PointerEvent::Kind::Up, at)});
}

void GameTest::PressBack() {
    engine::Input::BeginFrame();
    engine::Input::FeedKey(engine::Key::Back);
    engine::EventRouter::Process(scene);
    scene.Step(1.0 / 60.0);
}

engine::PointerEvent GameTest::Mouse(engine::PointerEvent::Kind kind, engine::Vec3 world) {
    return {.kind = kind,
            .device = engine::PointerEvent::Device::Mouse,
            .position = engine::Camera::Main()->WorldToScreen(world)};
}

engine::PointerEvent GameTest::Finger(engine::PointerEvent::Kind kind, engine::Vec3 world, int fingerId) {
    return {.kind = kind,
            .device = engine::PointerEvent::Device::Finger,
            .fingerId = fingerId,
            .position = engine::Camera::Main()->WorldToScreen(world)};
}

}  // namespace gametest
