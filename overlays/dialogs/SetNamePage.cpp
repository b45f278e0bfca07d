/*
 * Passes the player's name between the text field and User, which holds the only stored copy; the
 * panel writes on submit or OK and reads again at each showing.
 */
#include "overlays/dialogs/SetNamePage.h"

#include "content/User.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"

void SetNamePage::Show() {
    MyPage::RootCmd(CmdType::PopUp, "SetNamePage");
}

void SetNamePage::Hide() {
    MyPage::RootCmd(CmdType::PopDown, "");
}

void SetNamePage::Awake() {
    if (username_txt)
        username_txt->onSubmit.Add([](const std::string& name) { User::username(name); });
    else
        engine::Log::Error("SetNamePage: page \"{}\" has no \"username_txt\" field; no name can be typed",
                           GetNode().Name());
    if (ok)
        ok->onClick.Add([this] {
            // Stored first, so that a name typed but never submitted with Enter is kept too.
            StoreName();
            Hide();
        });
    else
        engine::Log::Error("SetNamePage: page \"{}\" has no \"ok\" button", GetNode().Name());
}

void SetNamePage::OnEnable() {
    // A user without a name gets an empty field.
    if (username_txt) username_txt->SetValue(User::username().value_or(""));
}

void SetNamePage::StoreName() {
    if (username_txt) User::username(username_txt->value());
}
