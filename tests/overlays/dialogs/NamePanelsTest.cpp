/*
 * Types names and presses buttons on the name and settings pages, then compares three things: the
 * field's value, the text its label displays, and what the user data or sound settings stored.
 * Input goes in as SDL events through the static TextInput handler, so a field must have the focus
 * before text or Enter is sent. Pages are opened and closed by page commands, and a transition is
 * run after each so that the next step starts from a settled page stack.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/User.h"
#include "engine/io/Prefs.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Label.h"
#include "overlays/dialogs/SetNamePage.h"
#include "overlays/dialogs/SettingsPage.h"
#include "services/SoundManager.h"
#include "tests/overlays/dialogs/DialogPageTest.h"

namespace {

using engine::Node;
using engine::TextInput;

// Names a player may type, markup look-alikes among them.
const std::string kNames[] = {"小林", "[ff0000]红名", "[-]a[", "[[E7D72E]]", "Lin[87949F"};

class NamePanelsTest : public dialogstest::DialogPageTest {
protected:
    // Types `text` into the emptied field, as the platform's text input delivers it, then lets a frame pass.
    void Type(TextInput& field, const std::string& text) {
        // HandleEvent is given no field, so the focus decides who receives the text. The old value
        // is cleared because the tests expect exactly `text` afterwards.
        field.Focus();
        field.SetValue("");
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds a fixed buffer, and SDL_strlcpy silently cuts what does not fit. The
        // longest text used here, "[ff0000]红名" with "二" added, takes 8 + 6 + 3 = 17 bytes of UTF-8
        // plus the terminator, within SDL2's 32.
        SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
        EXPECT_TRUE(TextInput::HandleEvent(event));
        Frame();
    }
    // Goes to whichever field has the focus, so it has to follow Type on the field meant.
    static void PressEnter() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_RETURN;
        EXPECT_TRUE(TextInput::HandleEvent(event));
    }
    // Reads the label, not the value, so that a name changed by markup handling on its way to the
    // screen is noticed.
    static std::string Displayed(const TextInput& field) { return field.label->plainText(); }
};

// A copy of the template, wherever it is made, starts hidden; the page commands show it.
TEST_F(NamePanelsTest, TheNamePageStartsHiddenAndComesUpWithTheUsersName) {
    Node* copy = scene.Instantiate(*engine::TemplateLibrary::Load("SetNamePage"), uiRoot);
    EXPECT_FALSE(copy->ActiveInHierarchy());

    User::username(std::string("小林"));
    SetNamePage::Show();
    Run(kTransitionSeconds);
    ASSERT_TRUE(Shown("SetNamePage"));
    const auto& page = *Page("SetNamePage")->GetComponent<SetNamePage>();
    EXPECT_EQ(page.username_txt->value(), "小林");
    EXPECT_EQ(Displayed(*page.username_txt), "小林");

    SetNamePage::Hide();
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("SetNamePage"));
    // Clearing the name while the page is hidden shows that the field is filled anew at every
    // showing; otherwise "小林" would still stand there.
    User::username(std::nullopt);
    SetNamePage::Show();
    Run(kTransitionSeconds);
    EXPECT_EQ(page.username_txt->value(), "") << "no name yet";
}

TEST_F(NamePanelsTest, NamesAreShownAndStoredAsTypedOnBothPages) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        // The name page: typed, then OK, which also closes it.
        User::username(std::nullopt);
        SetNamePage::Show();
        Run(kTransitionSeconds);
        auto& namePage = *Page("SetNamePage")->GetComponent<SetNamePage>();
        Type(*namePage.username_txt, name);
        EXPECT_EQ(Displayed(*namePage.username_txt), name) << "while typing";
        Tap(namePage.ok->GetNode());
        // Checked before the transition runs: the tap itself stores the name, not the end of the
        // closing.
        EXPECT_EQ(User::username(), name);
        Run(kTransitionSeconds);
        EXPECT_FALSE(Shown("SetNamePage"));

        // The settings page shows it back as stored, and stores a new one on Enter.
        auto& settings = Open<SettingsPage>(CmdType::PopUp, "SettingsPage", "SettingsPage");
        EXPECT_EQ(settings.username_txt->value(), name);
        EXPECT_EQ(Displayed(*settings.username_txt), name);
        // The added character makes the new name differ from the stored one, so the check after
        // Enter cannot pass on the old value.
        Type(*settings.username_txt, name + "二");
        PressEnter();
        EXPECT_EQ(User::username(), name + "二");
        Frame();
        EXPECT_EQ(Displayed(*settings.username_txt), name + "二") << "after the focus ends";
        // Leaves no pop-up open for the next name's round.
        MyPage::RootCmd(CmdType::PopDown, "");
        Run(kTransitionSeconds);
    }
}

TEST_F(NamePanelsTest, TheSoundToggleShowsAndSetsTheMuteFlagBothWays) {
    SoundManager::isMute(true);
    auto& settings = Open<SettingsPage>(CmdType::PopUp, "SettingsPage", "SettingsPage");
    // The toggle shows sound on, the inverse of the flag: muted gives false and no checkmark.
    EXPECT_FALSE(settings.sound_btn->value());
    EXPECT_FALSE(settings.sound_btn->checkmark->ActiveSelf());

    Tap(settings.sound_btn->GetNode());
    EXPECT_TRUE(settings.sound_btn->value());
    EXPECT_FALSE(SoundManager::isMute());
    Tap(settings.sound_btn->GetNode());
    EXPECT_TRUE(SoundManager::isMute());
    // The flag is also kept in the preferences, as 1 for muted.
    EXPECT_EQ(engine::Prefs().GetInt("Mute", 0), 1);

    // Changed elsewhere while the page is away: the next showing follows the flag.
    MyPage::RootCmd(CmdType::PopDown, "");
    Run(kTransitionSeconds);
    SoundManager::isMute(false);
    Open<SettingsPage>(CmdType::PopUp, "SettingsPage", "SettingsPage");
    EXPECT_TRUE(settings.sound_btn->value());
    EXPECT_TRUE(settings.sound_btn->checkmark->ActiveSelf());
    // Setting the toggle while the page comes up must not count as a tap and flip the flag back.
    EXPECT_FALSE(SoundManager::isMute());
}

TEST_F(NamePanelsTest, TheSettingsCloseButtonAndTheBackKeyCloseThePage) {
    auto& settings = Open<SettingsPage>(CmdType::PopUp, "SettingsPage", "SettingsPage");
    Tap(settings.btn_close->GetNode());
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("SettingsPage"));

    Open<SettingsPage>(CmdType::PopUp, "SettingsPage", "SettingsPage");
    PressBack();
    Run(kTransitionSeconds);
    EXPECT_FALSE(Shown("SettingsPage"));
    EXPECT_FALSE(rootPage->currentPopup);
}

}  // namespace
