/*
 * Runs a page change as two animation groups in a chain: the completion of the old page's group
 * carries the hiding, the showing, the action and the second group. An old page without animations
 * completes at once, so the whole exchange can then happen within the call.
 */
#include "ui/MyPageSwitcherAnimate.h"

#include "engine/scene/Ref.h"
#include "ui/MyPage.h"
#include "ui/MyPageAnimateGroup.h"

void MyPageSwitcherAnimate::Switch(MyPage* oldPage, MyPage* page, std::function<void()> action,
                                   SwitcherAnimateType type) {
    if (type != SwitcherAnimateType::Animate) return;
    auto arrive = [leaving = engine::Ref<MyPage>(oldPage), arriving = engine::Ref<MyPage>(page),
                   action = std::move(action)] {
        Hide(leaving.Get());
        Show(arriving.Get());
        if (action) action();
        // Looked up again, because the action may have destroyed the page.
        if (MyPage* shown = arriving.Get()) {
            MyPageAnimateGroup group;
            // Has to follow Show, as Init passes over inactive nodes.
            group.Init(shown->GetNode(), SwitcherAnimateDir::In);
            group.PlayIn();
        }
    };
    if (!oldPage) {
        arrive();
        return;
    }
    MyPageAnimateGroup group;
    group.Init(oldPage->GetNode(), SwitcherAnimateDir::Out);
    group.PlayOut(std::move(arrive));
}

void MyPageSwitcherAnimate::Show(MyPage* page) {
    if (!page) return;
    page->GetNode().SetLocalPosition({0, 0, 0});
    page->GetNode().SetActive(true);
    page->GetNode().SendMessage("OnEnter");
}

void MyPageSwitcherAnimate::Hide(MyPage* page) {
    if (!page) return;
    page->GetNode().SetActive(false);
    page->GetNode().SendMessage("OnExit");
}
