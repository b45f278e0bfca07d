#pragma once
// ReconnectPage: the panel the start page shows when logging in failed.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The page "ReconnectPage" (template in DialogTemplates). The first time it becomes active it hides its
// own node on a click on `reconnect_btn`; the start page adds its own handler to the same button's click
// listener (engine::UIEventListener).
class ReconnectPage : public engine::Component {
public:
    engine::Ref<engine::Node> reconnect_btn;

protected:
    void Awake() override;
};
