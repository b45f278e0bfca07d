/*
 * Turns page commands into history changes, transitions and messages to pages. A command splits
 * its address, finds or instantiates the page, links it into a history through prev, leaves the
 * visuals to MyPageSwitcher, MyPagePopuper or MyPageSwitcherAnimate, and has the address's method
 * sent to the page. Switches move currentPage and pop-ups move currentPopup, and both histories
 * link through the same prev field. The static Root functions act on the page held in root, which
 * must be set first, normally by Awake.
 */
#include "ui/MyPage.h"

#include <array>

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Sprite.h"
#include "ui/BackKey.h"
#include "ui/MyPagePopuper.h"
#include "ui/MyPageSwitcher.h"
#include "ui/MyPageSwitcherAnimate.h"

namespace {

// Views into the address that was split, so they are valid only as long as that string is.
struct Address {
    std::string_view page;
    std::string_view method;
    std::string_view argument;
};

// "shop/Open/3/x" gives page "shop", method "Open" and argument "3", and drops "x". "shop" alone
// leaves method and argument empty, and "/Open" gives an empty page name, which the switch
// commands read as the root page.
Address Split(std::string_view address) {
    std::array<std::string_view, 3> parts{};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const std::size_t slash = address.find('/');
        // With no slash left, find returns npos and substr takes the whole remainder, so the last
        // part needs no case of its own.
        parts[part] = address.substr(0, slash);
        if (slash == std::string_view::npos) break;
        address.remove_prefix(slash + 1);
    }
    return {parts[0], parts[1], parts[2]};
}

// The page a sideways switch moves shows every column of its wide backdrops on the way: they are made
// whole from the switch on, rather than for the screen first and whole again on the next frame.
void ExpectSideways(MyPage* arriving, MyPage* leaving, SwitchTransitionType type) {
    MyPage* moving = type == SwitchTransitionType::SlideInRight    ? arriving
                     : type == SwitchTransitionType::SlideOutRight ? leaving
                                                                   : nullptr;
    if (moving) engine::Sprite::ExpectSideways(moving->GetNode());
}

// The walk starts at the parent, so a page on the node itself does not count.
bool HasPageAncestor(const engine::Node& node) {
    for (const engine::Node* up = node.Parent(); up; up = up->Parent())
        if (up->GetComponent<MyPage>()) return true;
    return false;
}

}  // namespace

// A root already set is kept, so a later top-level page does not take over. The UI root is looked
// up on this page's own node only; if there is none, uiRoot stays empty and the next page to wake
// tries with its node.
void MyPage::Awake() {
    if (!root && !HasPageAncestor(GetNode())) root = this;
    if (!uiRoot) uiRoot = GetComponent<engine::UIRoot>();
}

void MyPage::Update() {
    if (root.Get() == this) BackKey::NoticePress(GetScene());
}

void MyPage::Cmd(CmdType type, std::string_view address, Callback callback) {
    switch (type) {
        case CmdType::SwitchTo: SwitchTo(address); break;
        case CmdType::SwitchBack: SwitchBack(); break;
        case CmdType::PopUp: Popup(address); break;
        case CmdType::PopDown: PopDown(); break;
        case CmdType::SlideIn: SlideIn(address); break;
        case CmdType::SlideOut: SlideOut(); break;
        case CmdType::SwitchToAnimate: SwitchToAnimate(address, std::move(callback)); break;
        case CmdType::SwitchBackAnimate: SwitchBackAnimate(std::move(callback)); break;
        case CmdType::ShowUp: ShowUp(address); break;
        case CmdType::ShowDown: ShowDown(); break;
        default:
            // An enum variable can hold a number outside its enumerators, for example after a cast
            // from stored data, so the raw number is logged.
            engine::Log::Warning("MyPage: unknown command type {} for \"{}\" ignored", static_cast<int>(type),
                                 address);
    }
}

// Switching to the current page or to the root changes no history and plays no transition, but the
// method is still sent. So "/Refresh" just sends "Refresh" to the root page.
void MyPage::SwitchTo(std::string_view address) {
    MyPage* page = ResolveSwitchTarget(Split(address).page);
    if (!page) return;
    if (page != currentPage.Get() && page != root.Get()) {
        MyPage* old = currentPage.Get();
        page->prev = old;
        page->mycmd = std::string(address);
        // Set before the transition and the command, so a page handler run by either already finds
        // the new page current.
        currentPage = page;
        ExpectSideways(page, old, SwitchTransitionIn);
        MyPageSwitcher::Switch(old, page, SwitchTransitionIn);
    }
    ExecCmd(page, address);
}

// Steps one link along prev. After switches to A, B and C, C.prev is B and B.prev is A: the first
// call returns to B, the second to A, and a third only logs, since A has no previous page. The
// links themselves are not cleared.
void MyPage::SwitchBack() {
    MyPage* leaving = currentPage.Get();
    MyPage* target = leaving ? leaving->prev.Get() : nullptr;
    if (!target) {
        engine::Log::Warning("MyPage: switch back from \"{}\" has no previous page; ignored",
                             leaving ? leaving->GetNode().Name() : "");
        return;
    }
    // Copied because handlers run during the switch may issue commands that overwrite the target's
    // mycmd.
    const std::string address = target->mycmd;
    ExpectSideways(target, leaving, SwitchTransitionOut);
    MyPageSwitcher::Switch(leaving, target, SwitchTransitionOut);
    ExecCmd(target, address);
    currentPage = target;
}

// Unlike SwitchTo, a target that is already current or is the root ends the command here: neither
// the address's method nor the callback runs.
void MyPage::SwitchToAnimate(std::string_view address, Callback callback) {
    MyPage* page = ResolveSwitchTarget(Split(address).page);
    if (!page || page == currentPage.Get() || page == root.Get()) return;
    MyPage* old = currentPage.Get();
    page->prev = old;
    page->mycmd = std::string(address);
    currentPage = page;
    MyPageSwitcherAnimate::Switch(old, page, Completion(page, address, std::move(callback)),
                                  SwitcherAnimateType::Animate);
}

// Without a previous page the callback is dropped along with the command, so a caller cannot count
// on it running.
void MyPage::SwitchBackAnimate(Callback callback) {
    MyPage* leaving = currentPage.Get();
    MyPage* target = leaving ? leaving->prev.Get() : nullptr;
    if (!target) {
        engine::Log::Warning("MyPage: animated switch back from \"{}\" has no previous page; ignored",
                             leaving ? leaving->GetNode().Name() : "");
        return;
    }
    // Current before the switch: one without element animations completes at once, and its completion
    // looks at the page now current.
    currentPage = target;
    MyPageSwitcherAnimate::Switch(leaving, target, Completion(target, target->mycmd, std::move(callback)),
                                  SwitcherAnimateType::Animate);
}

void MyPage::Popup(std::string_view address) {
    ShowPopup(address, Family::Popup);
}
void MyPage::SlideIn(std::string_view address) {
    ShowPopup(address, Family::Slide);
}
void MyPage::ShowUp(std::string_view address) {
    ShowPopup(address, Family::Show);
}
void MyPage::PopDown() {
    HidePopup(Family::Popup);
}
void MyPage::SlideOut() {
    HidePopup(Family::Slide);
}
void MyPage::ShowDown() {
    HidePopup(Family::Show);
}

// Pop-ups stack: opening A and then B sets B.prev to A and makes B current, while A is not hidden.
// Hiding B then makes A current again without showing it anew.
void MyPage::ShowPopup(std::string_view address, Family family) {
    MyPage* page = GetPage(Split(address).page);
    if (!page) return;
    // Opening the pop-up that is already current again (a double tap) keeps its history: linked to
    // itself, it would stay current, hidden, after its one pop-down.
    if (page != currentPopup.Get()) page->prev = currentPopup;
    switch (family) {
        case Family::Popup: MyPagePopuper::Popup(page, PopupTransitionIn); break;
        case Family::Slide: MyPageSwitcher::SlideIn(page, SlideTransitionIn); break;
        case Family::Show: MyPagePopuper::Popup(page, PopupTransitionType::None); break;
    }
    ExecCmd(page, address);
    currentPopup = page;
}

// Acts on the current pop-up whichever family opened it; the family given here only picks the
// transition that hides it.
void MyPage::HidePopup(Family family) {
    MyPage* page = currentPopup.Get();
    if (!page) return;
    switch (family) {
        case Family::Popup: MyPagePopuper::Popdown(page, PopupTransitionOut); break;
        case Family::Slide: MyPageSwitcher::SlideOut(page, SlideTransitionOut); break;
        case Family::Show: MyPagePopuper::Popdown(page, PopupTransitionType::None); break;
    }
    // Moves on at once, even while the page is still scaling or sliding away, so a second command
    // in that time acts on the pop-up beneath.
    currentPopup = page->prev;
}

// An empty name means the root page, or this page while no root exists. A null result means
// GetPage found neither page nor template and has already logged it.
MyPage* MyPage::ResolveSwitchTarget(std::string_view pageName) {
    if (pageName.empty()) return root ? root.Get() : this;
    return GetPage(pageName);
}

// Returns null only when there is neither a child nor a template of that name. A page made here
// stays inactive until a transition shows it.
MyPage* MyPage::GetPage(std::string_view pageName) {
    engine::Node* node = GetNode().FindChild(pageName);
    if (!node) {
        engine::Node* source = engine::TemplateLibrary::Load(pageName);
        if (!source) {
            engine::Log::Warning(
                "MyPage: no page \"{}\" below \"{}\" and no template of that name; command dropped", pageName,
                GetNode().Name());
            return nullptr;
        }
        engine::Node& parent = root ? root->GetNode() : GetNode();
        // The template itself is never live, so switching it off for the copy wakes nothing; the copy
        // then starts inactive and keeps the template's local transform.
        const bool wasActive = source->ActiveSelf();
        source->SetActive(false);
        node = GetScene().Instantiate(*source, &parent);
        source->SetActive(wasActive);
        // Later lookups go by node name, so the copy must carry exactly the name used in
        // addresses.
        node->SetName(std::string(pageName));
    }
    // A node without a MyPage gets one with default settings, meaning no transitions and an empty
    // history.
    if (auto* page = node->GetComponent<MyPage>()) return page;
    return &node->AddComponent<MyPage>();
}

// The null check matters for animated commands, whose page may be destroyed before their
// completion runs. An address without a method sends nothing; one without an argument sends the
// method with an empty argument.
void MyPage::ExecCmd(MyPage* page, std::string_view address) {
    if (!page) return;
    const Address parts = Split(address);
    if (!parts.method.empty()) page->GetNode().SendMessage(parts.method, parts.argument);
}

// The result may run long after the command has returned, so it holds a Ref and its own copy of
// the address rather than the raw pointer and the caller's view. A given callback is returned
// alone, and the address's method is then not sent.
MyPage::Callback MyPage::Completion(MyPage* page, std::string_view address, Callback callback) {
    if (callback) return callback;
    return [arriving = engine::Ref<MyPage>(page), stored = std::string(address)] {
        ExecCmd(arriving.Get(), stored);
    };
}

MyPage* MyPage::Root(std::string_view command) {
    if (!root) engine::Log::Warning("MyPage: {} issued before a root page exists; ignored", command);
    return root.Get();
}

void MyPage::RootCmd(CmdType type, std::string_view address, Callback callback) {
    if (MyPage* page = Root("RootCmd")) page->Cmd(type, address, std::move(callback));
}
void MyPage::RootSwitchTo(std::string_view address) {
    if (MyPage* page = Root("RootSwitchTo")) page->SwitchTo(address);
}
void MyPage::RootSwitchBack() {
    if (MyPage* page = Root("RootSwitchBack")) page->SwitchBack();
}
void MyPage::RootPopUp(std::string_view address) {
    if (MyPage* page = Root("RootPopUp")) page->Popup(address);
}
void MyPage::RootPopDown() {
    if (MyPage* page = Root("RootPopDown")) page->PopDown();
}
void MyPage::RootSwitchToAnimate(std::string_view address) {
    if (MyPage* page = Root("RootSwitchToAnimate")) page->SwitchToAnimate(address);
}
void MyPage::RootSwitchBackAnimate(std::string_view, Callback callback) {
    if (MyPage* page = Root("RootSwitchBackAnimate")) page->SwitchBackAnimate(std::move(callback));
}

// Leaves the target's prev as its own earlier switch set it. After A, B and C, going from C
// straight to A keeps A's old link, so a later switch back continues from before A and not to C.
void MyPage::RootDirectSwitchBackAnimate(std::string_view address, Callback callback) {
    MyPage* self = Root("RootDirectSwitchBackAnimate");
    if (!self) return;
    MyPage* page = self->ResolveSwitchTarget(Split(address).page);
    if (!page || page == self->currentPage.Get() || page == self) return;
    MyPage* leaving = self->currentPage.Get();
    self->currentPage = page;
    MyPageSwitcherAnimate::Switch(leaving, page, Completion(page, address, std::move(callback)),
                                  SwitcherAnimateType::Animate);
}

// A page that already exists is not made again but still gets the message, so "Prepare" can reach
// the same page more than once.
void MyPage::RootPrepare(std::string_view pageName) {
    MyPage* self = Root("RootPrepare");
    if (MyPage* page = self ? self->GetPage(pageName) : nullptr) page->GetNode().SendMessage("Prepare");
}
