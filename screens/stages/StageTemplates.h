#pragma once
// StageTemplates: the page templates "StageView" and "LevelView" with their cells.

// Both pages: "<Page>/btn_back", the title "<Page>/lbl_title", and the list "<Page>/scrollview" holding its
// cells: "StageView/scrollview/StageCell[i]" (see StageCellTemplate) and
// "LevelView/scrollview/SubLevelCell[i]/btn_self".
struct StageTemplates {
    static void Register();
};
