#pragma once
// StageTemplates: the page templates "StageView" and "LevelView" with their cells.

struct StageTemplates {
    static void Register();
};
