#pragma once
// GameTest: the fixture of the game's scene tests: the shipped content, an in-memory preference store, a
// 720×1280 screen under a UI root with its camera and a root page, and pointer input fed frame by frame.

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/input/Input.h"
#include "engine/io/LogCapture.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "ui/MyPage.h"

namespace gametest {

class GameTest : public testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    // One frame of 1/60 s with these pointer events, routed to the UI as the game loop does.
    void Frame(std::initializer_list<engine::PointerEvent> events = {});
    // Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds);
    // A mouse tap at the centre of the node's touch area (its position without one): down in one frame,
    // up in the next.
    void Tap(const engine::Node& node);
    // One frame in which the back key (Esc) goes down.
    void PressBack();

    // A mouse event at a point in world (design) units.
    static engine::PointerEvent Mouse(engine::PointerEvent::Kind kind, engine::Vec3 world);
    // A finger event at a point in world units.
    static engine::PointerEvent Finger(engine::PointerEvent::Kind kind, engine::Vec3 world, int fingerId = 1);

    engine::LogCapture log;
    engine::Scene scene;
    engine::Node* uiRoot = nullptr;
    MyPage* rootPage = nullptr;
};

}  // namespace gametest
