#pragma once
// CompletePage: the page shown when a round is won: it chooses the next level, covers the screen with the
// transition and, behind the cover, starts the next round or takes the player back to the lists.

#include <cstdint>
#include <string>

#include "base/Notification.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// A pop-up page ("CompletePage"), opened with ShowUp by the round controller. Every showing resets the
// fields below, advances the game information (main mode) or the challenge (challenge mode), or records
// the day's board as finished (daily mode), and posts TRANSITION_START one second later; the page acts on
// TRANSITION_COVER while it is shown. Each showing counts in the player's statistics: a challenge board,
// or (with ChangeStar) a level finished for the first time.
class CompletePage : public engine::Component {
public:
    engine::Ref<engine::Button> next_btn;
    engine::Ref<engine::Button> back_btn;
    engine::Ref<engine::Label> next_catagory;  // "下个主题：…" when the category changes, else empty
    engine::Ref<engine::Label> msg_txt;        // its text comes from the template

    bool reachMaxIndex = false;     // the level just played was the last of its category
    std::int32_t cur_stage_id = 0;  // the level just played: its stage and category
    std::int32_t cur_category = 0;
    bool change_star = false;  // a star change is to be announced at full cover
    std::string old_star;      // the star count before the level was finished, decimal; or empty

    CompletePage();

    // Page message "ChangeStar/<stars>": the level was finished for the first time.
    void ChangeStar(const std::string& star);
    // Page message "Prepare", while the page is still hidden: its texts are laid out and its pictures made
    // ahead, at every size its pop-ins pass through, and the cover's too, a few each frame, so the frames
    // that show them make none.
    void Prepare();
    void OnBtnClick(const engine::Button& button);
    // Closes the page and starts the next round (the game information's level, or the current challenge
    // board) on the round controller. Logs an error and starts nothing when there is no controller or the
    // board cannot be made.
    void NextGame();
    // Closes the page. Main mode: back to the stage list when the category just played is finished, else
    // to the level list, refreshed for the game information's category. Daily mode: back to the daily page,
    // at full cover, since the day has no other board.
    void QuitGame();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The main mode's choice of the level to offer next; may name the next category.
    void AdvanceMainLevel();
    void ShowNextCategory(const std::string& name);
    // NextGame's round, started on the round controller once the page is on its way out.
    void StartNextRound();
    void OnTransitionCover(Notification& note);
    engine::Sequence AtFullCover();
    // Schedules STAR_CHANGE on the root page, so that it outlives this page.
    void AnnounceStarChange() const;
    static void RefreshLevelList();

    engine::Event<>::Token nextClick_ = 0;
    engine::Event<>::Token backClick_ = 0;
};
