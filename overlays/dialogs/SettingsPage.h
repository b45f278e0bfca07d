#pragma once
// SettingsPage: the sound switch, the player's name and the way to the about page.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

// The page "SettingsPage" (template in DialogTemplates), popped up by the home page. Each time it is
// shown, `sound_btn` is on exactly when sound is not muted and `username_txt` holds the user's name.
// Turning the toggle stores the opposite of its value as the mute flag; submitting the field stores the
// name as typed; `btn_close` pops the page down; `about_btn` pops the about page up over it.
class SettingsPage : public engine::Component {
public:
    engine::Ref<engine::Toggle> sound_btn;
    engine::Ref<engine::TextInput> username_txt;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> about_btn;

protected:
    // Attaches the handlers, once per page node.
    void Awake() override;
    void OnEnable() override;
};
