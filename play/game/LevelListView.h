#pragma once
// LevelListView: the list of one category's levels, which the completion page refreshes on its way back.

#include "engine/scene/Component.h"

// Implemented by the level selection page; the completion page finds it on the page that is current once
// it has switched back there.
class LevelListView : public engine::Component {
public:
    // Shows the levels of category `subID` of stage `stageID` with their finished marks.
    virtual void Refresh(int stageID, int subID) = 0;
};
