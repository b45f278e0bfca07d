#pragma once
// LoginPage: signs a new player up under a name of their choice, offering a generated one.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

// When the page first becomes active the field is filled with "Player " and three upper-case
// hexadecimal digits. A click on ok_btn, or Enter in the field, submits a name that is not empty; a
// failed sign-up shows error_txt and leaves the page as it was for another try.
class LoginPage : public engine::Component {
public:
    engine::Ref<engine::Label> error_txt;
    engine::Ref<engine::TextInput> username_txt;
    engine::Ref<engine::Node> ok_btn;
    engine::Ref<engine::Node> loading;  // shown while signing up

protected:
    void Awake() override;

private:
    void Submit();
    void SignedUp(bool success);
    engine::Node* ErrorNode() const;
};
