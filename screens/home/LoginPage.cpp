/*
 * Turns a typed name into a new account and then opens the home page. Awake wires the button and
 * the field's Enter key to Submit, which starts User::SignUp; the callback hands the outcome to
 * SignedUp. The handlers and the callback test their Ref to the page first and do nothing once it
 * is empty.
 */
#include "screens/home/LoginPage.h"

#include <cctype>
#include <string>

#include "content/User.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIEventListener.h"
#include "ui/MyPage.h"

namespace {

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// A random (version 4) GUID as 32 lower-case hexadecimal digits without separators.
std::string NewGuidDigits() {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string guid(32, '0');
    // Range has to leave out its upper bound here: index 16 would pick the string's terminating
    // zero.
    for (char& digit : guid) digit = kDigits[engine::Random::Range(0, 16)];
    guid[12] = '4';                                       // the version
    guid[16] = kDigits[8 + engine::Random::Range(0, 4)];  // the variant: 8, 9, a or b
    return guid;
}

std::string DefaultName() {
    // The first three digits lie before the fixed one at index 12, so all are random: 4096
    // possible names, which may repeat. "3fa..." gives "Player 3FA".
    std::string digits = NewGuidDigits().substr(0, 3);
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "Player " + digits;
}

}  // namespace

void LoginPage::Awake() {
    Show(ErrorNode(), false);
    const engine::Ref<LoginPage> self(this);
    if (ok_btn)
        engine::UIEventListener::Get(*ok_btn).onClick.Add([self](engine::Node&) {
            if (self) self->Submit();
        });
    else
        engine::Log::Error("LoginPage \"{}\": no ok_btn; only Enter in the field submits", GetNode().Name());
    if (username_txt) {
        username_txt->onSubmit.Add([self](const std::string&) {
            if (self) self->Submit();
        });
        username_txt->SetValue(DefaultName());
    } else {
        engine::Log::Error("LoginPage \"{}\": no username_txt; no name can be entered", GetNode().Name());
    }
}

void LoginPage::Submit() {
    const std::string name = username_txt ? username_txt->value() : std::string();
    // A missing field also arrives here as an empty string.
    if (name.empty()) return;
    Show(ErrorNode(), false);
    // Shown before the call, so that SignedUp still hides it if the callback runs at once.
    Show(loading.Get(), true);
    User::SignUp(name, [self = engine::Ref<LoginPage>(this)](bool success) {
        if (self) self->SignedUp(success);
    });
}

void LoginPage::SignedUp(bool success) {
    Show(loading.Get(), false);
    if (success)
        MyPage::RootCmd(CmdType::SwitchTo, "HomePage");
    else
        Show(ErrorNode(), true);
}

// May be null; Show accepts that, so callers need no test.
engine::Node* LoginPage::ErrorNode() const {
    return error_txt ? &error_txt->GetNode() : nullptr;
}
