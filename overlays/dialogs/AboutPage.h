#pragma once
// AboutPage: the game's name and version, the word dictionary's sources and their licence texts.

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

// The page "AboutPage" (template in DialogTemplates), popped up by the settings dialog. `name_txt` and
// `version_txt` show the app's name and version; `credit_txt` names the dictionary's sources. The first
// time it is shown, the licence text (the asset kLicenceAsset) fills the clipped, scrolled node "licence"
// that carries `scroll`, one label per paragraph ("licence/Paragraph[i]"). `btn_close` and the back key
// pop the page down.
class AboutPage : public engine::Component {
public:
    static constexpr std::string_view kLicenceAsset = "dictionary/LICENSE.txt";
    static constexpr float kParagraphWidth = 470;

    engine::Ref<engine::Label> name_txt;
    engine::Ref<engine::Label> version_txt;
    engine::Ref<engine::Label> credit_txt;
    engine::Ref<engine::ScrollView> scroll;
    engine::Ref<engine::Button> btn_close;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void FillLicence();

    bool filled_ = false;
};
