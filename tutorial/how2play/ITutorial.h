#pragma once
// ITutorial: what the tutorial manager needs of a tutorial.

#include <cstdint>

// Main thread only. The manager plays a tutorial when a start check finds it triggered and unfinished,
// steps it every frame while it is the active one, and learns of its end from TUTORIAL_FINISH or
// TUTORIAL_END_4_NOW, which the tutorial posts.
class ITutorial {
public:
    virtual ~ITutorial() = default;

    // Unique per tutorial; its finished record is kept under this id.
    virtual std::int32_t GetTutorialID() const = 0;
    // Whether the tutorial wants to start under these condition bits (TutorialMgr::CONDITION_*).
    virtual bool IsTriggered(std::int32_t condition) const = 0;
    virtual void Play() = 0;
    // One frame of the active tutorial, `deltaTime` seconds long.
    virtual void Update(float deltaTime) = 0;
    virtual void Skip() = 0;
    // Back to the not-started state.
    virtual void Reset() = 0;
};
