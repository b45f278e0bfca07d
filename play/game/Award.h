#pragma once
// Award: the gain toast: a banner that rises in with the amount of crystals or stars just gained, then
// rises out and tells the resource bar the new total.

#include <cstdint>
#include <optional>

#include "base/Notification.h"
#include "base/NotificationID.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// Listens for CRYSTAL_CHANGE and STAR_CHANGE while active; losses and unchanged totals show nothing.
// The icons' pivots sit on their right edge and the amount's on its left, so that one x puts them side
// by side. The resource bar hears BAR_CRYSTAL_CHANGE / BAR_STAR_CHANGE when the banner has faded out;
// a gain arriving meanwhile restarts the banner with its own values, and the bar then hears the cut-off
// toast's total at once.
class Award : public engine::Component {
public:
    engine::Ref<engine::Sprite> got;   // the banner; the icons and the amount are its children
    engine::Ref<engine::Sprite> gold;  // the crystal icon
    engine::Ref<engine::Sprite> star;  // the star icon
    engine::Ref<engine::Label> num;    // the amount gained
    // Where a crystal banner rests, in the toast's own units; a star banner rests at its origin.
    float crystalRestY = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Gain { Crystal, Star };
    struct BarUpdate {
        NotificationID id;
        std::int32_t total;
    };

    void OnCrystalChange(Notification& note);
    void OnStarChange(Notification& note);
    void Show(Gain gain, std::int32_t before, std::int32_t after);
    // Puts the icon and the amount side by side, centred together, and sizes the banner around them.
    void Layout(Gain gain, engine::Sprite& icon);
    void FadeOut();
    void PostBarUpdate();

    std::optional<BarUpdate> pendingBar_;  // what the running toast tells the bar when it ends
    float restY_ = 0;                      // the running banner's
};
