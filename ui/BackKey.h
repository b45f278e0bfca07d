#pragma once
// BackKey: the back key (Esc) presses a page's back or close button.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class MyPage;

// Sits on a page node. A back key press is for the page on top when it goes down (the root page's current
// pop-up, or its current page when no pop-up is shown), and clicks that page's `button` as a tap would,
// through the button's click listeners. One press clicks one button: the page a click uncovers waits for
// the next press. While the button is hidden or disabled, as a page transition leaves it while its page
// arrives, the press waits up to kPressKeptSeconds for it, unless another page comes on top meanwhile.
// The root page notices presses while no BackKey is live.
class BackKey : public engine::Component {
public:
    static constexpr double kPressKeptSeconds = 2;

    engine::Ref<engine::Node> button;

    // Takes this frame's press, if any, for the page now on top, and forgets a press kept too long.
    static void NoticePress(const engine::Scene& scene);
    // A press noticed for `page` and not yet used, taken by what the page does with the key itself first
    // (the board's Esc clears the word being entered): its button is then not clicked.
    static bool TakePressFor(const engine::Node& page);

protected:
    void Update() override;

private:
    static MyPage* TopPage();
    bool ButtonLive() const;

    struct Press {
        engine::Ref<MyPage> page;
        const engine::Scene* scene = nullptr;
        double at = 0;  // unscaled seconds
    };
    static inline std::optional<Press> press_;
};
