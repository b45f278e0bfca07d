/*
 * Runs the log-in as a retry loop: SignIn either goes straight to the home page or calls LogIn,
 * whose result reaches LoggedIn; a failure there arms the reconnect button, and Reconnect starts
 * SignIn again.
 */
#include "screens/home/StartPage.h"

#include "content/User.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIEventListener.h"
#include "overlays/dialogs/ReconnectPage.h"
#include "ui/MyPage.h"

void StartPage::Awake() {
    StartSequence(SignIn());
}

void StartPage::LogIn(const std::function<void(bool)>& done) {
    User::LogIn(done);
}

// Two ends of frame first, so the page has been drawn before the log-in may hold the frame up.
engine::Sequence StartPage::SignIn() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (User::isAuthenticated()) {
        MyPage::RootCmd(CmdType::SwitchTo, "HomePage");
        co_return;
    }
    if (loading) loading->SetActive(true);
    // The result may arrive later, so self is tested before the page is touched.
    LogIn([self = engine::Ref<StartPage>(this)](bool success) {
        if (self) self->LoggedIn(success);
    });
}

void StartPage::LoggedIn(bool success) {
    if (loading) loading->SetActive(false);
    if (success) {
        MyPage::RootCmd(CmdType::SwitchTo, "HomePage");
        return;
    }
    auto* panel = reconnect ? reconnect->GetComponent<ReconnectPage>() : nullptr;
    // Checked before the panel is activated, so that a panel without its button is not put over
    // the page.
    if (!panel || !panel->reconnect_btn) {
        engine::Log::Error(
            "StartPage \"{}\": logging in failed and there is no reconnect panel with a "
            "reconnect_btn to offer",
            GetNode().Name());
        return;
    }
    reconnect->SetActive(true);
    // Listener and token are kept together because Reconnect needs both to remove this handler.
    reconnectListener_ = &engine::UIEventListener::Get(*panel->reconnect_btn);
    reconnectToken_ = reconnectListener_->onClick.Add([self = engine::Ref<StartPage>(this)](engine::Node&) {
        if (self) self->Reconnect();
    });
}

// Registered once per failure: the handler leaves the button before trying again.
void StartPage::Reconnect() {
    // Without the removal, a second failure would leave two handlers on the button, and one click
    // would start two log-ins.
    if (reconnectListener_) reconnectListener_->onClick.Remove(reconnectToken_);
    StartSequence(SignIn());
}
