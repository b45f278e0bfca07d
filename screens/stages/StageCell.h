#pragma once
// StageCell: one stage card of the stage list: its state (finished, locked, open), stars and groups.

#include <vector>

#include "content/Stage.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "screens/stages/LevelCell.h"

// The card hangs from its node: y = 0 is its top edge and it reaches `height` down. The header holds the
// title and, by state, the big star (finished), the lock (locked) or the progress bar with its star marks
// (open); the group rows follow, LEVEL_CELL_HEIGHT apart.
class StageCell : public engine::Component {
public:
    static constexpr int LEVEL_CELL_HEIGHT = 120;
    static constexpr int LEVEL_CELL_START_OFFSET_Y = 120;
    // A card's height without rows: its header and the gap to the next card.
    static constexpr int BASE_HEIGHT = 140;
    static constexpr int CARD_GAP = 16;
    // The progress bar's full width; star marks sit along it at 0 .. this.
    static constexpr float PROGRESS_WIDTH = 520;

    engine::Ref<engine::Sprite> spr_big_star;
    engine::Ref<engine::Label> lbl_star_num;
    engine::Ref<engine::Sprite> spr_lock;
    engine::Ref<engine::Label> lbl_unlock_star_num;
    std::vector<engine::Ref<engine::Sprite>> spr_stars;  // one star mark per possible threshold
    engine::Ref<engine::Sprite> spr_progress_bar;
    engine::Ref<engine::Sprite> spr_title_bg;
    std::vector<engine::Ref<LevelCell>> level_cells;  // one row per possible group
    engine::Ref<engine::Label> lbl_title;             // "第{0}阶段"
    engine::Ref<engine::Label> lbl_grid;              // the stage's board size
    engine::Ref<engine::Sprite> spr_card;             // the card's ground, as tall as its rows

    // Shows the stage for the player's progress and gives the card's height (the header and one row per
    // group shown). True when the stage is open: the player's stars reach its lock_star. A stage with more
    // groups or thresholds than the card has rows or marks is logged and shows those that fit.
    bool Initial(const Data::Stage& stageInfo, int& height);

private:
    bool HasParts() const;
    void ShowStarMarks(const Data::Stage& stageInfo, int finishedGroups);
    // The rows shown.
    int ShowGroups(const Data::Stage& stageInfo, bool open);
};
