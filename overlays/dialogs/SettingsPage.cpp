/*
 * Connects the settings controls to the stores behind them: Awake attaches handlers that write
 * each change straight to SoundManager, comfort, theme or User, and OnEnable reads the same stores
 * back into the controls. The page keeps no setting of its own, so a value changed elsewhere shows
 * at the next opening. Volume steps end in ShowVolumes, which rewrites both rows from the stored
 * values.
 */
#include "overlays/dialogs/SettingsPage.h"

#include <fmt/core.h>
#include <cmath>

#include "content/User.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "services/ComfortSettings.h"
#include "services/SoundManager.h"
#include "ui/MyPage.h"
#include "ui/Theme.h"

void SettingsPage::Awake() {
    if (sound_btn)
        sound_btn->onChange.Add([](bool on) { SoundManager::isMute(!on); });
    else
        engine::Log::Error("SettingsPage: page \"{}\" has no \"sound_btn\" toggle; sound cannot be switched",
                           GetNode().Name());
    if (music_btn) music_btn->onChange.Add([](bool on) { SoundManager::musicOn(on); });
    if (large_text_btn) large_text_btn->onChange.Add([](bool on) { comfort::LargeText(on); });
    if (colour_safe_btn) colour_safe_btn->onChange.Add([](bool on) { theme::ColourSafe(on); });
    if (dark_theme_btn)
        dark_theme_btn->onChange.Add([this](bool on) { theme::Dark(on, GetNode().GetScene()); });
    // Volumes move in whole tenths, so repeated steps never drift off the percent shown.
    const auto stepper = [this](VolumeRow& row, float (*get)(), void (*set)(float)) {
        // Rounds the sum to the nearest tenth: a stored 0.72 stepped up gives 0.82, then 8 steps,
        // then 0.8. There is no clamp here; the range holds because ShowVolumes disables the
        // button that would leave it.
        const auto step = [this, get, set](float by) {
            set(std::round((get() + by) / kVolumeStep) * kVolumeStep);
            ShowVolumes();
        };
        // Each handler keeps its own copy of step, which holds the page and two function pointers
        // but no reference to Awake's locals, so it stays valid after Awake returns.
        if (row.minus) row.minus->onClick.Add([step] { step(-kVolumeStep); });
        if (row.plus) row.plus->onClick.Add([step] { step(kVolumeStep); });
    };
    // The same name twice: the stepper's parameter types pick the getter overload for the first
    // and the setter for the second.
    stepper(sound_volume, SoundManager::soundVolume, SoundManager::soundVolume);
    stepper(music_volume, SoundManager::musicVolume, SoundManager::musicVolume);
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
    if (music_btn) music_btn->SetValue(SoundManager::musicOn(), false);
    if (large_text_btn) large_text_btn->SetValue(comfort::LargeText(), false);
    if (colour_safe_btn) colour_safe_btn->SetValue(theme::ColourSafe(), false);
    if (dark_theme_btn) dark_theme_btn->SetValue(theme::Dark(), false);
    if (rows) rows->ResetPosition();
    ShowVolumes();
    if (username_txt) username_txt->SetValue(User::username().value_or(""));
}

void SettingsPage::ShowVolumes() {
    const auto show = [](VolumeRow& row, float volume) {
        // Rounded, not truncated, so a product just under 70 still reads 70%.
        if (row.value) row.value->SetText(fmt::format("{}%", static_cast<int>(std::lround(volume * 100))));
        // At 0 only plus works and at 1 only minus, which keeps the next step in range.
        if (row.minus) row.minus->SetIsEnabled(volume > 0);
        if (row.plus) row.plus->SetIsEnabled(volume < 1);
    };
    show(sound_volume, SoundManager::soundVolume());
    show(music_volume, SoundManager::musicVolume());
}
