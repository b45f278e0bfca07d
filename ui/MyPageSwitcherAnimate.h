#pragma once
// MyPageSwitcherAnimate: switches pages by playing the old page's elements out and the new page's in.

#include <functional>

#include "ui/PageTypes.h"

class MyPage;

// Stateless. With Animate: the old page plays out; then it is hidden ("OnExit"), the new page is shown
// ("OnEnter"), `action` runs, and only then the new page's group is built and played in, so it sees the
// page as the action left it. Without an old page everything from the showing on happens at once.
// Other animate types do nothing.
class MyPageSwitcherAnimate {
public:
    static void Switch(MyPage* oldPage, MyPage* page, std::function<void()> action, SwitcherAnimateType type);

private:
    static void Show(MyPage* page);
    static void Hide(MyPage* page);
};
