#pragma once
// MyPageSwitcher: shows and hides full-screen pages, sliding them horizontally or vertically.

#include <functional>

#include "engine/scene/Math.h"
#include "ui/PageTypes.h"

class MyPage;

// Stateless. Showing a page sends it "OnEnter", hiding one sends "OnExit". Slides last 0.2 s and move by
// the screen's device-pixel width or height. A later slide of the same page replaces a running one,
// whose completion never runs. Transition values a table does not name leave the pages unchanged.
class MyPageSwitcher {
public:
    static void Switch(MyPage* oldPage, MyPage* page, SwitchTransitionType type);
    static void SlideIn(MyPage* page, SwitchTransitionType type);
    static void SlideOut(MyPage* page, SwitchTransitionType type);

private:
    static void Show(MyPage* page);
    static void Hide(MyPage* page);
    static void SlideTransform(MyPage* page, engine::Vec3 from, engine::Vec3 to,
                               std::function<void()> onComplete);
};
