#pragma once
// BackKey: the back key (Esc) presses a page's back or close button.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// Sits on a page node. When the back key goes down and this page is the one on top (the root page's
// current pop-up, or its current page when no pop-up is up), the key clicks `button` as a tap would,
// through the button's click listeners; a hidden or disabled button is not clicked.
class BackKey : public engine::Component {
public:
    engine::Ref<engine::Node> button;

protected:
    void Update() override;

private:
    bool OnTop() const;
};
