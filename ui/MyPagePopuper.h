#pragma once
// MyPagePopuper: shows and hides pop-up pages, scaling them in and out.

#include <functional>

#include "engine/scene/Math.h"
#include "engine/tween/Ease.h"
#include "ui/PageTypes.h"

class MyPage;

// Stateless. Pop-ups get no "OnEnter" or "OnExit" from here. Scales last 0.2 s between 0.01 and 1; a
// page scaled out keeps the small scale until something scales it in again.
class MyPagePopuper {
public:
    static void Popup(MyPage* page, PopupTransitionType type);
    static void Popdown(MyPage* page, PopupTransitionType type);

private:
    static void Show(MyPage* page);
    static void Hide(MyPage* page);
    static void ScaleTransform(MyPage* page, engine::Vec3 from, engine::Vec3 to, engine::Ease method,
                               std::function<void()> onComplete);
};
