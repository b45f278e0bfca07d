#pragma once
// Alert: the two-button message dialog, shown over the current screen by Show.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "Alert" (template in DialogTemplates). The message and callbacks live at class level so that
// any code can raise the alert without holding the page; closing it by either button clears them.
class Alert : public engine::Component {
public:
    engine::Ref<engine::Label> info;
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Button> cancel;

    static inline std::string info_str;
    static inline std::function<void()> ok_callback;
    static inline std::function<void()> cancel_callback;

    // Stores the message and callbacks, then pops the alert up on the root page. An alert still on
    // screen (closing, say) takes the new message at once.
    static void Show(std::string msg, std::function<void()> _ok_callback = {},
                     std::function<void()> _cancel_callback = {});

    // The buttons' handlers: the stored callback runs before the pop-down, so a pop-up that the callback
    // opens is the one the pop-down then hides, not the alert.
    void OnOk();
    void OnCancel();

protected:
    // Attaches the button handlers, once per page node.
    void Awake() override;
    // Each time the alert comes up: shows the stored message, above every page.
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Close(const std::function<void()>& chosen);
    void ShowMessage();

    // The page's alert while it is live: popping up a page already active does not enable it again.
    static inline engine::Ref<Alert> live;
};
