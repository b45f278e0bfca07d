#pragma once
// StartPage: logs the player in before the home page, offering to reconnect when that fails.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace engine {
class UIEventListener;
}

// Starts when the page first becomes active. A failed log-in shows `reconnect`, a node carrying a
// ReconnectPage; a click on its reconnect_btn hides the panel and starts the log-in again.
class StartPage : public engine::Component {
public:
    engine::Ref<engine::Node> loading;    // shown while logging in
    engine::Ref<engine::Node> reconnect;  // the reconnect panel

protected:
    void Awake() override;
    // The account service's log-in (User's); another service may stand in by overriding it.
    virtual void LogIn(const std::function<void(bool)>& done);

private:
    engine::Sequence SignIn();
    void LoggedIn(bool success);
    void Reconnect();

    engine::Ref<engine::UIEventListener> reconnectListener_;
    engine::Event<engine::Node&>::Token reconnectToken_ = 0;
};
