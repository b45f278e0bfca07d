/*
 * Switches full-screen pages and slides single pages in and out, by activating nodes, tweening
 * their positions and sending enter and exit messages. The page coming in is shown before any
 * slide begins, and a page that has to go after a slide is hidden in the tween's finish callback.
 */
#include "ui/MyPageSwitcher.h"

#include "engine/input/Screen.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenPosition.h"
#include "ui/MyPage.h"

namespace {
constexpr float slideSeconds = 0.2f;
}

void MyPageSwitcher::Switch(MyPage* oldPage, MyPage* page, SwitchTransitionType type) {
    const float width = static_cast<float>(engine::Screen::Width());
    // The old page may be gone by the time a slide ends; hide it only if it still exists.
    engine::Ref<MyPage> old(oldPage);
    switch (type) {
        case SwitchTransitionType::None:
            Show(page);
            Hide(oldPage);
            break;
        // On a screen 1080 wide the new page moves from x = 1080 to 0, and the old one stays
        // active until it arrives.
        case SwitchTransitionType::SlideInRight:
            Show(page);
            SlideTransform(page, {width, 0, 0}, {0, 0, 0}, [old] { Hide(old.Get()); });
            break;
        // Here the new page is in place from the start and the old one moves from 0 to 1080 before
        // it is hidden.
        case SwitchTransitionType::SlideOutRight:
            Show(page);
            SlideTransform(oldPage, {0, 0, 0}, {width, 0, 0}, [old] { Hide(old.Get()); });
            break;
        default: break;
    }
}

void MyPageSwitcher::SlideIn(MyPage* page, SwitchTransitionType type) {
    const float height = static_cast<float>(engine::Screen::Height());
    switch (type) {
        case SwitchTransitionType::None: Show(page); break;
        // With a height of 1920 the page moves from y = -1920 to 0; SlideOut runs the same path
        // backwards.
        case SwitchTransitionType::SlideInDown:
            Show(page);
            SlideTransform(page, {0, -height, 0}, {0, 0, 0}, {});
            break;
        default: break;
    }
}

void MyPageSwitcher::SlideOut(MyPage* page, SwitchTransitionType type) {
    const float height = static_cast<float>(engine::Screen::Height());
    engine::Ref<MyPage> leaving(page);
    switch (type) {
        case SwitchTransitionType::None: Hide(page); break;
        case SwitchTransitionType::SlideOutDown:
            SlideTransform(page, {0, 0, 0}, {0, -height, 0}, [leaving] { Hide(leaving.Get()); });
            break;
        default: break;
    }
}

// The position is reset because an earlier slide out leaves the page off screen. Callers that
// slide the page in set their own start position afterwards.
void MyPageSwitcher::Show(MyPage* page) {
    if (!page) return;
    page->GetNode().SetLocalPosition({0, 0, 0});
    page->GetNode().SetActive(true);
    page->GetNode().SendMessage("OnEnter");
}

void MyPageSwitcher::Hide(MyPage* page) {
    if (!page) return;
    page->GetNode().SetActive(false);
    // Sent after the node is switched off, so handlers of "OnExit" run on an inactive page.
    page->GetNode().SendMessage("OnExit");
}

// With a null page the completion does not run either, as on a first switch with no old page to
// slide out.
void MyPageSwitcher::SlideTransform(MyPage* page, engine::Vec3 from, engine::Vec3 to,
                                    std::function<void()> onComplete) {
    if (!page) return;
    page->GetNode().SetLocalPosition(from);
    auto& tween = engine::TweenPosition::Begin(page->GetNode(), slideSeconds, to);
    if (onComplete) tween.SetOnFinished(std::move(onComplete));
}
