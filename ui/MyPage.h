#pragma once
// MyPage: a screen of the game, and on the root page the page commands with their two histories.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIRoot.h"
#include "ui/PageTypes.h"

// An address is "page/method/argument": later parts are ignored, missing ones are empty. Commands find
// the page among the commanding page's children, else copy the template of that name (registered in
// engine::TemplateLibrary) inactive under the root page. The histories change when a command runs, not
// when its transition ends. The address's method is sent to the page as a page message; for the
// animated commands a callback, when given, runs instead of it.
class MyPage : public engine::Component {
public:
    using Callback = std::function<void()>;

    static inline engine::Ref<MyPage> root;
    static inline engine::Ref<engine::UIRoot> uiRoot;

    SwitchTransitionType SwitchTransitionIn = SwitchTransitionType::None;
    SwitchTransitionType SwitchTransitionOut = SwitchTransitionType::None;
    PopupTransitionType PopupTransitionIn = PopupTransitionType::None;
    PopupTransitionType PopupTransitionOut = PopupTransitionType::None;
    SwitchTransitionType SlideTransitionIn = SwitchTransitionType::None;
    SwitchTransitionType SlideTransitionOut = SwitchTransitionType::None;
    engine::Ref<MyPage> currentPage;
    engine::Ref<MyPage> currentPopup;
    engine::Ref<MyPage> prev;
    std::string mycmd;

    // A type outside CmdType's values does nothing; the callback is used by the animated commands only.
    void Cmd(CmdType type, std::string_view address, Callback callback = {});

    void SwitchTo(std::string_view address);
    void SwitchBack();
    void Popup(std::string_view address);
    void PopDown();
    void SlideIn(std::string_view address);
    void SlideOut();
    void SwitchToAnimate(std::string_view address, Callback callback = {});
    void SwitchBackAnimate(Callback callback = {});
    void ShowUp(std::string_view address);
    void ShowDown();

    // Shortcuts acting on the root page; without one they log a warning and do nothing.
    static void RootCmd(CmdType type, std::string_view address, Callback callback = {});
    static void RootSwitchTo(std::string_view address);
    static void RootSwitchBack();
    static void RootPopUp(std::string_view address);
    static void RootPopDown();
    static void RootSwitchToAnimate(std::string_view address);
    // The address is not used: a switch back re-runs the previous page's own stored address.
    static void RootSwitchBackAnimate(std::string_view address, Callback callback = {});
    // An animated switch from the root's current page straight to the named page; no prev or mycmd changes.
    static void RootDirectSwitchBackAnimate(std::string_view address, Callback callback = {});
    // Makes the named page (inactive, as a command would) before it is shown, and sends it the page message
    // "Prepare", on which a page may make ahead what its first frames would draw.
    static void RootPrepare(std::string_view pageName);

protected:
    // Chooses the root (the first page without page ancestors) and the UI root.
    void Awake() override;
    // The root page notices back key presses meant for a page that is still hidden (BackKey).
    void Update() override;

private:
    enum class Family { Popup, Slide, Show };

    MyPage* GetPage(std::string_view pageName);
    MyPage* ResolveSwitchTarget(std::string_view pageName);
    static void ExecCmd(MyPage* page, std::string_view address);
    // The animated commands' completion: the issuer's callback, else the running of the address.
    static Callback Completion(MyPage* page, std::string_view address, Callback callback);
    static MyPage* Root(std::string_view command);
    void ShowPopup(std::string_view address, Family family);
    void HidePopup(Family family);
};
