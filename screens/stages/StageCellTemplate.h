#pragma once
// StageCellTemplate: the stage card with its header parts and group rows, the stage list's cell template.

namespace engine {
class Node;
}
class StageCell;

struct StageCellTemplate {
    // The most groups and star thresholds a stage may have: the card has a row and a star mark for each.
    static constexpr int kMaxGroups = 6;

    // Builds the node "StageCell" below `list` (its top edge at the node) and returns its component:
    // "StageCell/level_cells/LevelCell[i]/btn_self", "StageCell/spr_progress_bar/spr_stars/star[i]".
    static StageCell& Build(engine::Node& list);
};
