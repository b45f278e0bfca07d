#pragma once
// SetNamePage: the panel that asks the player for a name and stores it as typed.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"

// The page "SetNamePage" (template in DialogTemplates, whose node is inactive, so every copy starts
// hidden). Each time it is shown, `username_txt` holds the user's current name. Submitting the field
// (Enter) stores its text as the user's name; `ok` stores it too and closes the panel.
class SetNamePage : public engine::Component {
public:
    engine::Ref<engine::TextInput> username_txt;
    engine::Ref<engine::Button> ok;

    static void Show();
    static void Hide();

protected:
    // Attaches the field's and the button's handlers, once per page node.
    void Awake() override;
    void OnEnable() override;

private:
    void StoreName();
};
