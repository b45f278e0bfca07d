/*
 * Turns one back key press into at most one button click. All BackKeys share a single pending
 * press, tied to the page that was on top and to its scene; it is dropped when it is used, when it
 * expires or when that page is no longer on top.
 */
#include "ui/BackKey.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIEventListener.h"
#include "ui/MyPage.h"

void BackKey::NoticePress(const engine::Scene& scene) {
    const double now = scene.GetClock().UnscaledTime();
    if (engine::Input::TakeKeyDown(engine::Key::Back)) {
        if (MyPage* top = TopPage())
            press_ = Press{top, &scene, now};
        else
            press_.reset();
        return;
    }
    // The scene is compared first, so times from two scenes' clocks are never subtracted. A press
    // exactly 2 s old is still kept.
    if (press_ && (press_->scene != &scene || !press_->page || press_->page.Get() != TopPage() ||
                   now - press_->at > kPressKeptSeconds))
        press_.reset();
}

bool BackKey::TakePressFor(const engine::Node& page) {
    if (!press_ || !press_->page || &press_->page->GetNode() != &page) return false;
    press_.reset();
    return true;
}

void BackKey::Update() {
    NoticePress(GetScene());
    if (!press_ || !press_->page || &press_->page->GetNode() != &GetNode() || !ButtonLive()) return;
    // Cleared before the click, so listeners that run inside it find no press left to use.
    press_.reset();
    engine::UIEventListener::Get(*button).onClick(*button);
}

MyPage* BackKey::TopPage() {
    MyPage* root = MyPage::root.Get();
    if (!root) return nullptr;
    // A pop-up that is not shown (hidden by other means than a pop-down) covers nothing.
    MyPage* popup = root->currentPopup.Get();
    if (popup && !popup->GetNode().ActiveInHierarchy()) popup = nullptr;
    return popup ? popup : root->currentPage.Get();
}

bool BackKey::ButtonLive() const {
    if (!button || !button->ActiveInHierarchy()) return false;
    const auto* collider = button->GetComponent<engine::BoxCollider2D>();
    return !collider || collider->Enabled();
}
