#pragma once
// ChallengeLevelView: the page "ChallengeLevelView": the board sizes the chosen category has boards for.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "screens/challenge/ChallengeLevelCell.h"
#include "ui/ListContainer.h"

// Page message "Refresh" lists the sizes of ChallengeData's game_data, smallest first, under the
// category's name. A category without any board shows an empty list and a line saying so.
class ChallengeLevelView : public engine::Component {
public:
    engine::Ref<ChallengeLevelCell> cell;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::Button> btn_back;
    std::optional<ListContainer<ChallengeLevelCell>> container;  // made from `cell` on first wake
    engine::Ref<engine::Label> lbl_title;
    engine::Ref<engine::Label> lbl_empty;

    ChallengeLevelView();

    void Refresh();

protected:
    // Makes the container and hears the back button.
    void Awake() override;

private:
    void OnBack();
};
