#pragma once
// DialogPageTest: the fixture of the dialog page tests: the dialog templates, the game's pop-up and
// slide transitions on the root page, and taps and the back key played in as the game loop does.

#include <string_view>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventRouter.h"
#include "overlays/dialogs/DialogTemplates.h"
#include "tests/support/GameTest.h"
#include "ui/MyPage.h"

namespace dialogstest {

class DialogPageTest : public gametest::GameTest {
protected:
    static constexpr double kTransitionSeconds = 0.25;  // a little longer than a scale or a slide

    void SetUp() override {
        DialogTemplates::Register();
        rootPage->PopupTransitionIn = PopupTransitionType::ScaleIn;
        rootPage->PopupTransitionOut = PopupTransitionType::ScaleOut;
        rootPage->SlideTransitionIn = SwitchTransitionType::SlideInDown;
        rootPage->SlideTransitionOut = SwitchTransitionType::SlideOutDown;
    }

    engine::Node* Page(std::string_view name) const { return rootPage->GetNode().FindChild(name); }
    bool Shown(std::string_view name) const {
        const engine::Node* page = Page(name);
        return page && page->ActiveInHierarchy();
    }
    // Issues the command and lets its transition finish; the page's dialog component.
    template <class Dialog>
    Dialog& Open(CmdType type, std::string_view address, std::string_view name) {
        MyPage::RootCmd(type, address);
        Run(kTransitionSeconds);
        engine::Node* page = Page(name);
        EXPECT_TRUE(page && page->ActiveInHierarchy()) << name << " is not shown";
        return *page->GetComponent<Dialog>();
    }
};

}  // namespace dialogstest
