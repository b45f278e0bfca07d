/*
 * Gives each home screen test the same process-wide state to start from, and turns taps and
 * notifications into game times that tests can compare. The constructor resets that state and
 * registers the home templates; the destructor resets it again for whatever runs next. A posting
 * of an id passed to Record() reaches Note(), which files the time under that id for Posted() to
 * return. Record() therefore has to come before the posting.
 */
#include "tests/screens/home/HomeTest.h"

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "base/NotificationCenter.h"
#include "core/board/FillGrid.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Screen.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/time/Application.h"
#include "screens/home/HomeTemplates.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"

namespace hometest {

namespace {

// The screen size belongs here too, because tests such as the frame's change it and taps depend on
// the layout.
void ResetProcessWishes() {
    engine::Settings<AdSetting>::ResetForTests();
    AdBridge::ResetForTests();
    engine::Application::SetTargetFrameRate(0);
    engine::Application::SetKeepScreenOn(false);
    FillGrid::maps.clear();
    engine::Screen::SetSize(720, 1280);
}

}  // namespace

void RegisterSlowListPage(const char* name) {
    engine::TemplateLibrary::Register(name, [](engine::Node& page) {
        page.AddComponent<MyPage>();
        page.AddComponent<ListPageStub>();
        auto& element = PageBuilder::SpriteNode(page, "title", "white", 0, 300, 100, 100).GetNode();
        element.AddComponent<ScaleAnimation>().duration = 1;
    });
}

HomeTest::HomeTest() {
    ResetProcessWishes();
    HomeTemplates::Register();
}

HomeTest::~HomeTest() {
    ResetProcessWishes();
}

double HomeTest::Tap(const engine::Node& node) {
    const auto* area = node.GetComponent<engine::BoxCollider2D>();
    // The empty rectangle is never used for the tap: without a collider the next statement takes
    // the node's position.
    const engine::Rect r = area ? area->WorldRect() : engine::Rect{};
    const engine::Vec3 at =
        area ? engine::Vec3{r.x + r.width / 2, r.y + r.height / 2, 0} : node.WorldPosition();
    Frame({Mouse(engine::PointerEvent::Kind::Down, at)});
    const double released = Now();  // the UI hears the events before the frame's clock step
    Frame({Mouse(engine::PointerEvent::Kind::Up, at)});
    return released;
}

void HomeTest::Record(std::initializer_list<NotificationID> ids) {
    for (NotificationID id : ids) NotificationCenter::Instance().AddListener(id, this, &HomeTest::Note);
}

std::vector<double> HomeTest::Posted(NotificationID id) const {
    // An id that was never posted gives an empty list, not an error.
    const auto it = posted_.find(id);
    return it == posted_.end() ? std::vector<double>{} : it->second;
}

void HomeTest::Note(Notification& note) {
    // Two postings in one frame give two entries, so the list's size counts postings.
    posted_[note.id()].push_back(Now());
}

}  // namespace hometest
