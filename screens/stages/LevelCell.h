#pragma once
// LevelCell: one group (word category) of a stage card: its finish mark, name, board size and share done.

#include "content/Stage.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// A row of StageCell's `level_cells`; the row's own sprite is its background. Tapping `btn_self` opens the
// group's level list: an animated switch to "LevelView", which is refreshed for this group once shown.
class LevelCell : public engine::Component {
public:
    engine::Ref<engine::Sprite> spr_progress;
    engine::Ref<engine::Label> lbl_percent;
    engine::Ref<engine::Label> lbl_title;
    engine::Ref<engine::Label> lbl_grid;
    engine::Ref<engine::Node> btn_self;  // the clickable part
    int subID = 0;                       // the group's index in the stage's category list
    Data::Stage info;                    // the stage shown, kept whole so a later tap needs no lookup

    // Shows the row with group `subID` of `info`: a green tick when the player has finished the group,
    // else a grey mark and the finished share in percent.
    void Initial(const Data::Stage& info, int subID);
    // Hides the row: the stage has fewer groups than the card has rows.
    void SetEmpty();
    // Open rows can be tapped; rows of a locked stage are dimmed and lose their button.
    void SetOpen(bool open);

protected:
    void Awake() override;

private:
    // False, logged, when the template left out a part the row fills.
    bool HasParts() const;
    void OnClick();
};
