#pragma once
// SettingsPage: the sound and music switches, their volumes, the reading comfort and the looks, the
// player's name and the way to the about page.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

// The page "SettingsPage" (template in DialogTemplates), popped up by the home page. Each time it is
// shown, `sound_btn` is on exactly when sound is not muted, `music_btn` when the music is on,
// `large_text_btn`, `colour_safe_btn` and `dark_theme_btn` when their setting is on, the rows are scrolled
// to the top, the volume rows show the stored volumes in percent and
// `username_txt` holds the user's name. Turning the sound toggle stores the opposite of its value as the
// mute flag, the music, large text and colour-safe toggles switch their settings (the tiles' look
// shows from the next board), the dark theme's at once on every page; a volume row's buttons move its volume
// by a tenth, within 0 to 100 %; submitting the field stores the name as typed; `btn_close` pops the page
// down; `about_btn` pops the about page up over it.
class SettingsPage : public engine::Component {
public:
    static constexpr float kVolumeStep = 0.1f;

    struct VolumeRow {
        engine::Ref<engine::Button> minus;
        engine::Ref<engine::Button> plus;
        engine::Ref<engine::Label> value;
    };

    engine::Ref<engine::Toggle> sound_btn;
    engine::Ref<engine::Toggle> music_btn;
    engine::Ref<engine::Toggle> large_text_btn;
    engine::Ref<engine::Toggle> colour_safe_btn;
    engine::Ref<engine::Toggle> dark_theme_btn;
    VolumeRow sound_volume;
    VolumeRow music_volume;
    engine::Ref<engine::TextInput> username_txt;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> about_btn;
    engine::Ref<engine::ScrollView> rows;  // holds every row but the title's

protected:
    // Attaches the handlers, once per page node.
    void Awake() override;
    void OnEnable() override;

private:
    void ShowVolumes();
};
