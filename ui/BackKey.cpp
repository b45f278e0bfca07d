#include "ui/BackKey.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEventListener.h"
#include "ui/MyPage.h"

void BackKey::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Back) || !button || !button->ActiveInHierarchy() || !OnTop())
        return;
    const auto* collider = button->GetComponent<engine::BoxCollider2D>();
    if (collider && !collider->Enabled()) return;
    engine::UIEventListener::Get(*button).onClick(*button);
}

bool BackKey::OnTop() const {
    MyPage* root = MyPage::root.Get();
    if (!root) return false;
    MyPage* top = root->currentPopup ? root->currentPopup.Get() : root->currentPage.Get();
    return top && &top->GetNode() == &GetNode();
}
