#pragma once
// TutorialMgr: decides when a tutorial starts, steps the active one and remembers finished ones.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "tutorial/how2play/ITutorial.h"

class Notification;

// One per run, on a node that lives as long as the scene (see Mount). From its first activation it
// listens to TUTORIAL_CHECK, TUTORIAL_FINISH and TUTORIAL_END_4_NOW. A start check is held until the
// "GamePage" page is current, then starts the first triggered tutorial not yet finished. A finished
// tutorial is recorded as the integer 1 under "Offline_{id}" in the preference store; any other value
// counts as not finished. Main thread only.
class TutorialMgr : public engine::Component {
public:
    static constexpr std::int32_t CONDITION_NORMAL = 1;
    static constexpr std::int32_t CONDITION_ALL = 268435455;  // every one of the 28 condition bits

    // The manager, kept when it is first active.
    static inline engine::Ref<TutorialMgr> instance;

    std::vector<std::unique_ptr<ITutorial>> tutorial_list;  // in the order start checks try them
    ITutorial* crt_tutorial = nullptr;                      // one of tutorial_list, or none
    bool check_tutorial = false;                            // a start check waits for the game page
    std::int32_t check_condition = 0;                       // the bits collected for that check

    TutorialMgr() = default;
    // The manager owns its tutorials and is never part of a copied template.
    TutorialMgr(const TutorialMgr&) = delete;

    // Puts a manager on a node of its own, "TutorialMgr", below `uiRoot`; it wakes at once when
    // `uiRoot` is active. Call once, when the scene is built.
    static TutorialMgr& Mount(engine::Node& uiRoot);

    bool InTutorial() const { return crt_tutorial != nullptr; }
    // The active tutorial's id, or -1.
    std::int32_t TutorialID() const { return crt_tutorial ? crt_tutorial->GetTutorialID() : -1; }

    static bool IsTutorialFinished(std::int32_t id);
    static void RecordTutorialFinished(std::int32_t id);
    static void ForceRecordTutorialFinish(std::int32_t id);

    // The first tutorial that is not finished and is triggered by `condition`, or nullptr.
    ITutorial* GetUnfinishedTutorial(std::int32_t condition) const;
    // Shows a clean canvas and plays the tutorial as the active one; nothing for nullptr.
    void TriggerTutorial(ITutorial* tutorial);
    // The root page's current page is "GamePage".
    static bool CheckEnvironment();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnTutorialCheck(Notification& note);
    void OnTutorialFinish(Notification& note);
    void OnTutorialEndForNow(Notification& note);
    void EndTutorial();
};
