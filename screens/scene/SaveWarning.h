#pragma once
// SaveWarning: tells the player, once a run, that progress cannot be saved.

#include "engine/scene/Component.h"

// On the root page's node. From its first frame, the first time the preference store loses changes (it
// could only be read, or a save failed twice) the alert says so, in the frame after.
class SaveWarning : public engine::Component {
protected:
    void Start() override;
    void OnDestroy() override;
};
