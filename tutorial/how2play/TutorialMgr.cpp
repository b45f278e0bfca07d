/*
 * Runs the tutorials from notifications and the frame update. A check request gathers condition
 * bits and, if an unfinished tutorial matches them, leaves a flag; the update starts the tutorial
 * once the game page is current, then steps it on each later frame. A finish or end-for-now notice
 * closes the canvas and clears the active pointer, which lets new checks in again. Finished ids go
 * to the preference store, which every lookup reads afresh.
 */
#include "tutorial/how2play/TutorialMgr.h"

#include <fmt/format.h>

#include <string>

#include "base/NotificationCenter.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "tutorial/how2play/TutorialHow2Play.h"
#include "ui/MyPage.h"

namespace {

constexpr std::string_view kGamePage = "GamePage";

// Id 101 gives "Offline_101". Reading and writing both build their key here, so changing the
// format would make tutorials already finished count as unfinished.
std::string RecordKey(std::int32_t id) {
    return fmt::format("Offline_{0}", id);
}

}  // namespace

TutorialMgr& TutorialMgr::Mount(engine::Node& uiRoot) {
    return uiRoot.CreateChild("TutorialMgr")->AddComponent<TutorialMgr>();
}

void TutorialMgr::Awake() {
    instance = this;
    tutorial_list.push_back(std::make_unique<TutorialHow2Play>());
    NotificationCenter& centre = Singleton<NotificationCenter>::Instance();
    centre.AddListener(NotificationID::TUTORIAL_CHECK, this, &TutorialMgr::OnTutorialCheck);
    centre.AddListener(NotificationID::TUTORIAL_FINISH, this, &TutorialMgr::OnTutorialFinish);
    centre.AddListener(NotificationID::TUTORIAL_END_4_NOW, this, &TutorialMgr::OnTutorialEndForNow);
}

// Removes the same three listeners that Awake added; one left behind would still refer to the
// destroyed manager.
void TutorialMgr::OnDestroy() {
    NotificationCenter& centre = Singleton<NotificationCenter>::Instance();
    centre.RemoveListener(NotificationID::TUTORIAL_CHECK, this, &TutorialMgr::OnTutorialCheck);
    centre.RemoveListener(NotificationID::TUTORIAL_FINISH, this, &TutorialMgr::OnTutorialFinish);
    centre.RemoveListener(NotificationID::TUTORIAL_END_4_NOW, this, &TutorialMgr::OnTutorialEndForNow);
}

void TutorialMgr::Update() {
    if (crt_tutorial) crt_tutorial->Update(static_cast<float>(GetScene().GetClock().DeltaTime()));
    if (!check_tutorial || !CheckEnvironment()) return;
    // Looked up again: progress may have changed while the check waited for the game page.
    TriggerTutorial(GetUnfinishedTutorial(check_condition));
    // Cleared even when the second lookup found nothing, so the next check starts from no bits.
    check_condition = 0;
    check_tutorial = false;
}

bool TutorialMgr::IsTutorialFinished(std::int32_t id) {
    const std::string key = RecordKey(id);
    const engine::PreferenceStore& prefs = engine::Prefs();
    if (!prefs.HasKey(key)) return false;
    if (prefs.GetInt(key) == 1) return true;
    engine::Log::Warning(
        "TutorialMgr: \"{}\" holds something other than the integer 1; tutorial {} counts as not "
        "finished",
        key, id);
    return false;
}

void TutorialMgr::RecordTutorialFinished(std::int32_t id) {
    engine::Prefs().SetInt(RecordKey(id), 1);
}

void TutorialMgr::ForceRecordTutorialFinish(std::int32_t id) {
    RecordTutorialFinished(id);
}

// List order decides when several tutorials match. The pointer is borrowed from tutorial_list, so
// callers must not delete it or keep it longer than the list.
ITutorial* TutorialMgr::GetUnfinishedTutorial(std::int32_t condition) const {
    for (const std::unique_ptr<ITutorial>& tutorial : tutorial_list)
        if (!IsTutorialFinished(tutorial->GetTutorialID()) && tutorial->IsTriggered(condition))
            return tutorial.get();
    return nullptr;
}

void TutorialMgr::TriggerTutorial(ITutorial* tutorial) {
    if (!tutorial) return;
    TutorialCanvas::Enable(true);
    TutorialCanvas::Reset();
    tutorial->Play();
    crt_tutorial = tutorial;
}

bool TutorialMgr::CheckEnvironment() {
    return MyPage::root && MyPage::root->currentPage &&
           MyPage::root->currentPage->GetNode().Name() == kGamePage;
}

void TutorialMgr::OnTutorialCheck(Notification& note) {
    if (crt_tutorial) return;
    std::int32_t condition = CONDITION_NORMAL;
    if (const NotificationInfo info = note.GetInfo(0); !info.IsEmpty()) {
        try {
            condition = info.AsInt();
        } catch (const NotificationInfoTypeError& error) {
            // The round start that posted it still deserves its check.
            engine::Log::Error(
                "TutorialMgr: TUTORIAL_CHECK carries no integer condition ({}); checking with "
                "CONDITION_NORMAL",
                error.what());
        }
    }
    // Bits add up across checks until Update uses them: 1 and then 4 gives 5. They stay even when
    // no tutorial matches now.
    check_condition |= condition;
    if (GetUnfinishedTutorial(check_condition)) check_tutorial = true;
}

void TutorialMgr::OnTutorialFinish(Notification&) {
    // The id must be read before EndTutorial clears crt_tutorial. With no tutorial active nothing
    // is recorded.
    if (crt_tutorial) RecordTutorialFinished(crt_tutorial->GetTutorialID());
    EndTutorial();
}

void TutorialMgr::OnTutorialEndForNow(Notification&) {
    EndTutorial();
}

void TutorialMgr::EndTutorial() {
    TutorialCanvas::Enable(false);
    crt_tutorial = nullptr;
}
