#pragma once
// StageView: the stage list page: one card per stage, scrolled to the stage the player is on.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "screens/stages/StageCell.h"
#include "ui/ListContainer.h"

// The page "StageView" (StageTemplates), opened by "StageView/Refresh": the page message "Refresh" rebuilds
// the list. Its back button switches back, animated, and posts FRAME_HOME once the home page is shown.
class StageView : public engine::Component {
public:
    engine::Ref<StageCell> tempStageCell;
    engine::Ref<engine::ScrollView> scrollview;
    engine::Ref<engine::Widget> grag_view;  // as tall as the cards; its touch area lets gaps be dragged
    engine::Ref<engine::Button> btn_back;
    std::optional<ListContainer<StageCell>> container;  // made from tempStageCell on first activation

    StageView();

    // A card per stage id from 1 to the catalogue's stage count (ids without a row are skipped), stacked
    // from the top; then the list is scrolled so that the last open stage is at the top, stage 2 counting
    // only once stage 1 is finished.
    void Refresh();

protected:
    void Awake() override;

private:
    void OnBack();
    // The drag area follows the content.
    void SetContentHeight(float height);
};
