#pragma once
// ResourceBar: the pill at the top right of the inner pages with the coin balance and the star total.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

class Notification;

// While enabled, BAR_CRYSTAL_CHANGE and BAR_STAR_CHANGE write their number into the labels as posted,
// whatever the stored totals say: the poster chooses what the bar shows during a gain's animation.
class ResourceBar : public engine::Component {
public:
    engine::Ref<engine::Label> gold_num;
    engine::Ref<engine::Label> star_num;

    // Shows the stored crystal balance and star total.
    void Load();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCrystalChange(Notification& note);
    void OnStarChange(Notification& note);
};
