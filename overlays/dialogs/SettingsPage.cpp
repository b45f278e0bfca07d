#include "overlays/dialogs/SettingsPage.h"

#include "content/User.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "services/SoundManager.h"
#include "ui/MyPage.h"

void SettingsPage::Awake() {
    if (sound_btn)
        sound_btn->onChange.Add([](bool on) { SoundManager::isMute(!on); });
    else
        engine::Log::Error("SettingsPage: page \"{}\" has no \"sound_btn\" toggle; sound cannot be switched",
                           GetNode().Name());
    if (username_txt)
        username_txt->onSubmit.Add([](const std::string& name) { User::username(name); });
    else
        engine::Log::Error(
            "SettingsPage: page \"{}\" has no \"username_txt\" field; the name cannot be changed",
            GetNode().Name());
    if (btn_close)
        btn_close->onClick.Add([] { MyPage::RootCmd(CmdType::PopDown, ""); });
    else
        engine::Log::Error("SettingsPage: page \"{}\" has no \"btn_close\" button", GetNode().Name());
    if (about_btn)
        about_btn->onClick.Add([] { MyPage::RootCmd(CmdType::PopUp, "AboutPage"); });
    else
        engine::Log::Error("SettingsPage: page \"{}\" has no \"about_btn\" button", GetNode().Name());
}

// Showing the stored state is not a change of it: the toggle raises nothing here.
void SettingsPage::OnEnable() {
    if (sound_btn) sound_btn->SetValue(!SoundManager::isMute(), false);
    if (username_txt) username_txt->SetValue(User::username().value_or(""));
}
