#pragma once
// HomeTest: the fixture of the home screens' tests: the home templates, the ad settings and the
// program's wishes (frame rate, screen kept on) as a fresh process has them, taps on nodes, and the
// game time of notifications.

#include <initializer_list>
#include <map>
#include <vector>

#include "base/Notification.h"
#include "engine/scene/Component.h"
#include "tests/support/GameTest.h"

namespace hometest {

// A list page standing in for the stage and challenge lists: counts its Refresh messages; its one
// element takes a second to play in, so an animated switch to it lasts well over a second.
struct ListPageStub : engine::Component {
    ListPageStub() { HandleMessage<&ListPageStub::Refresh>("Refresh"); }
    void Refresh() { ++refreshes; }
    int refreshes = 0;
};
void RegisterSlowListPage(const char* name);

class HomeTest : public gametest::GameTest {
protected:
    HomeTest();
    ~HomeTest() override;

    // Press, then release in the next frame, at the centre of the node's collider (else its position).
    // Returns the game time at which the release reached the UI.
    double Tap(const engine::Node& node);
    // From now on, the game time of every posting of these ids is kept.
    void Record(std::initializer_list<NotificationID> ids);
    std::vector<double> Posted(NotificationID id) const;
    double Now() const { return scene.GetClock().UnscaledTime(); }

private:
    void Note(Notification& note);
    std::map<NotificationID, std::vector<double>> posted_;
};

}  // namespace hometest
