#pragma once
// GamePage: the page a round is played on: its title or the letters entered, and the back, share, hint
// and advert buttons.
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequencer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "overlays/canvas/PosKey.h"

class Word;

// Listens to the round controller (OrderWords::instance when the page is first activated) for the life of
// the app. In the early stages of the main mode a word not found within "AUTO_HINT_DELAY_TIME" seconds
// is hinted for free: drawn by the tutorial hand in stage 1, highlighted in stages 2 to 4.
class GamePage : public engine::Component {
public:
    static constexpr int kAdReward = 10;  // crystals for a rewarded advert watched to the end
    // The title's and the entered word's sizes as built; large text shows them a quarter larger.
    static constexpr float kLevelTextSize = 44, kSelectedTextSize = 48;

    engine::Ref<engine::Label> level_txt;
    engine::Ref<engine::Label> selected_txt;
    engine::Ref<engine::Button> back_btn;
    engine::Ref<engine::Button> share_btn;
    engine::Ref<engine::Button> hint_btn;
    engine::Ref<engine::Button> ads_btn;
    std::optional<engine::SequenceId> autoHitCorutine;

    void OnBtnClick(engine::Node& button);
    void OnQuitGame();
    void Hint();
    void PlayAds();
    void RefreshAds();
    void OnGameStart();
    void OnSelectChange();
    void onJudgeRight(const std::vector<int>& cells);
    void TriggerAutoHint();
    // The hand's path over hint tiles: 0.5 s then 0.4 s on the first, 0.4 s on each further one, and a
    // last 0.8 s rest, at the world positions of their backgrounds.
    static std::vector<PosKey> HandKeys(const std::vector<engine::Ref<Word>>& tiles);

protected:
    void Awake() override;
    void OnEnable() override;
    // Empty cells of the board are drawn as empty slots (EmptySlot).
    void Update() override;

private:
    engine::Sequence RefreshAdsLoop();
    engine::Sequence DrawHintWithHand(int delaySeconds);
    engine::Sequence HighlightHint(int delaySeconds);
    // Stops a pending hint and takes away the hand it drew, which would otherwise keep tracing a found
    // word, or loop over the next page once the player has left.
    void StopAutoHint();
    void ScaleLabels();
    bool hintHandShown_ = false;
};
