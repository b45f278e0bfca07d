#pragma once
// ChallengeTemplates: the page templates "ChallengeView" and "ChallengeLevelView" with their cells.
//
// Nodes, below each page: "btn_back", "lbl_title", "lbl_subtitle" and "list/scrollview" holding the
// rows, reached by index: ".../ChallengeView/list/scrollview/ChallengeCategoryCell[2]" (with
// "refresh_up", "refresh_down", and "body/icon", "body/label") and
// ".../ChallengeLevelView/list/scrollview/ChallengeLevelCell[0]" (with "body/icon", "body/label",
// "body/lbl_cells"). The category page also has "lbl_hint", the size page "lbl_empty".

struct ChallengeTemplates {
    static void Register();
};
