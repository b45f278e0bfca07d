#pragma once
// ChallengeLevelCell: one row of the size list: a board size of the chosen category, and its glyph.

#include "content/ChallengeLevel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// A click starts the size's first board on the game page. When no board can be made, the failure is
// logged and the size list stays.
class ChallengeLevelCell : public engine::Component {
public:
    static constexpr float CELL_HEIGHT = 120;

    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> label;
    CHALLENGE_LEVEL level = CHALLENGE_LEVEL::TWO_TWO;
    engine::Ref<engine::Label> lbl_cells;  // the board's cell count, "12 格"

    // Shows the size: its label ("4x3"), its cell count and the glyph of a board of its shape.
    void Init(CHALLENGE_LEVEL level);

    void OnClick();

protected:
    void Awake() override;
};
