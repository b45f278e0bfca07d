/*
 * Wires the dismiss button: a click only deactivates the page's node, and nothing here retries the
 * login.
 */
#include "overlays/dialogs/ReconnectPage.h"

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIEventListener.h"

void ReconnectPage::Awake() {
    if (!reconnect_btn) {
        engine::Log::Error("ReconnectPage: page \"{}\" has no \"reconnect_btn\"; it cannot be dismissed",
                           GetNode().Name());
        return;
    }
    // Held by Ref: the button's listener may outlive this component.
    engine::UIEventListener::Get(*reconnect_btn)
        .onClick.Add([panel = engine::Ref<ReconnectPage>(this)](engine::Node&) {
            // The node and its handler survive, so the panel can be shown again without being
            // wired anew.
            if (panel) panel->GetNode().SetActive(false);
        });
}
