#pragma once
// LevelView: the level list page: the levels of one group of a stage, with their finish marks.

#include <optional>

#include "content/Stage.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "play/game/LevelListView.h"
#include "screens/stages/SubLevelCell.h"
#include "ui/ListContainer.h"

// The page "LevelView" (StageTemplates). It is refreshed by whoever shows it: a group row once the switch
// here is done, the game and completion pages when a level is left. Its back button switches back,
// animated, with no action of its own: the page system then re-runs the stage list's "StageView/Refresh".
class LevelView : public LevelListView {
public:
    engine::Ref<SubLevelCell> tempSubLevelCell;
    engine::Ref<engine::ScrollView> scrollview;
    engine::Ref<engine::Button> btn_back;
    std::optional<ListContainer<SubLevelCell>> container;  // made from tempSubLevelCell on first activation
    engine::Ref<engine::Label> lbl_title;                  // the group's category name

    // One row per level of the group, CELL_HEIGHT apart from the top; the list scrolled to its top. A
    // group the stage does not have is logged and the list stays as it is.
    void Refresh(const Data::Stage& info, int subID);
    // The same for the stage with this id; an unknown id is logged by the catalogue and changes nothing.
    void Refresh(int stageID, int subID) override;

protected:
    void Awake() override;

private:
    void OnBack();
};
