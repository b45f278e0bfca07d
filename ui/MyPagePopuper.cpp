/*
 * Shows and hides a pop-up by switching its node on and off, optionally with a scale tween. A
 * scaled pop-up is active before its tween starts, while a scaled pop-down switches the node off
 * only in the tween's finish callback.
 */
#include "ui/MyPagePopuper.h"

#include "engine/scene/Ref.h"
#include "engine/tween/TweenScale.h"
#include "ui/MyPage.h"

namespace {
constexpr float scaleSeconds = 0.2f;
constexpr engine::Vec3 smallScale{0.01f, 0.01f, 0.01f};
constexpr engine::Vec3 fullScale{1, 1, 1};
}  // namespace

void MyPagePopuper::Popup(MyPage* page, PopupTransitionType type) {
    switch (type) {
        case PopupTransitionType::None: Show(page); break;
        case PopupTransitionType::ScaleIn:
            Show(page);
            ScaleTransform(page, smallScale, fullScale, engine::Ease::BounceIn, {});
            break;
        // A type for the other direction, such as ScaleOut here, leaves the page untouched, not
        // even shown.
        default: break;
    }
}

void MyPagePopuper::Popdown(MyPage* page, PopupTransitionType type) {
    // The page may be destroyed while it is scaling, so the callback holds a Ref, and Hide accepts
    // null.
    engine::Ref<MyPage> leaving(page);
    switch (type) {
        case PopupTransitionType::None: Hide(page); break;
        case PopupTransitionType::ScaleOut:
            ScaleTransform(page, fullScale, smallScale, engine::Ease::EaseInOut,
                           [leaving] { Hide(leaving.Get()); });
            break;
        default: break;
    }
}

void MyPagePopuper::Show(MyPage* page) {
    if (!page) return;
    page->GetNode().SetLocalPosition({0, 0, 0});
    page->GetNode().SetActive(true);
}

void MyPagePopuper::Hide(MyPage* page) {
    if (page) page->GetNode().SetActive(false);
}

void MyPagePopuper::ScaleTransform(MyPage* page, engine::Vec3 from, engine::Vec3 to, engine::Ease method,
                                   std::function<void()> onComplete) {
    if (!page) return;
    // Set before Begin, because the tween starts from the node's current scale.
    page->GetNode().SetLocalScale(from);
    auto& tween = engine::TweenScale::Begin(page->GetNode(), scaleSeconds, to);
    tween.ease = method;
    if (onComplete) tween.SetOnFinished(std::move(onComplete));
}
