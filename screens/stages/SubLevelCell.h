#pragma once
// SubLevelCell: one level of the level list: its number and finish mark; a tap plays it.

#include "content/Stage.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// A tap makes the level the current main-mode level, has the catalogue fill a new board for it and
// switches, animated, to "GamePage", where the round starts once the switch is done. A level the catalogue
// cannot fill is logged and the list stays.
class SubLevelCell : public engine::Component {
public:
    static constexpr int CELL_HEIGHT = 120;

    engine::Ref<engine::Sprite> spr_progress;
    engine::Ref<engine::Label> lbl_title;
    engine::Ref<engine::Node> btn_self;  // the clickable part
    Data::Stage info;
    int subID = 0;  // the group within the stage
    int index = 0;  // the level within the group, from 0

    // Shows level `index` of group `subID` of `info`: "第{0}关" counted from 1 and a green tick when
    // the player has finished it, else a grey mark.
    void Initial(const Data::Stage& info, int subID, int index);

protected:
    void Awake() override;

private:
    void OnClick();
};
