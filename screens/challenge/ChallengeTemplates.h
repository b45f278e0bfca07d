#pragma once
// ChallengeTemplates: the page templates "ChallengeView" and "ChallengeLevelView" with their cells.

struct ChallengeTemplates {
    static void Register();
};
