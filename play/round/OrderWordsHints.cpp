// Hints: the first word still to find, the tiles that spell it, and their highlight and flashing.
#include <algorithm>

#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "ui/MyExtension.h"

namespace {

// Glow and hidden are the same white and differ in alpha alone; the hidden value is also what
// LayoutBoard gives a fresh tile.
constexpr engine::Color kTipGlow{1, 1, 1, 0.59f};
constexpr engine::Color kTipHidden{1, 1, 1, 0};
constexpr engine::Color kFlash{1, 1, 1, 1};

bool Holds(const std::vector<engine::Ref<Word>>& tiles, const Word* tile) {
    return std::any_of(tiles.begin(), tiles.end(),
                       [tile](const engine::Ref<Word>& held) { return held.Get() == tile; });
}

}  // namespace

// InitCurTipAnimate must come before LoopCurTipAnimate, because it stops the label tweens that the
// loop starts. Using a hint again while one is set shows the same word once more.
void OrderWords::UseHint() {
    if (allButtonList.empty() || !grid()) return;
    SetCurTip();
    ResetInput();
    InitCurTipAnimate(nullptr);
    LoopCurTipAnimate();
}

void OrderWords::SetCurTip() {
    if (!cur_tip_str.empty() || !rules) return;
    const RoundRules::Hint hint = rules->NextHint();
    cur_tip_str = hint.word;
    cur_tip_words.clear();
    // Hint cells are indices into allButtonList and at() throws past its end, so the tiles must be
    // laid out first.
    for (const int cell : hint.cells)
        cur_tip_words.push_back(allButtonList.at(static_cast<std::size_t>(cell)));
}

// The tiles' display is not touched here; a flash cycle that restarts with the list empty does
// nothing and so ends.
void OrderWords::ClearCurTip() {
    cur_tip_str.clear();
    cur_tip_words.clear();
}

std::string OrderWords::CurTipAnswer() const {
    return Concatenated(cur_tip_words);
}

bool OrderWords::IsWordNeighbourin(const Word& tile) const {
    return rules && !cur_tip_words.empty() && cur_tip_words.back() &&
           rules->AreHintNeighbours(cur_tip_words.back()->id, tile.id);
}

void OrderWords::InitCurTipAnimate(const Word* interact) {
    if (interact && !Holds(cur_tip_words, interact)) return;
    for (const engine::Ref<Word>& tile : cur_tip_words) {
        if (!tile) continue;
        if (tile->bg_tip) {
            engine::Node& glow = tile->bg_tip->GetNode();
            if (interact) {
                MyExtension::StopTween(glow);
                tile->bg_tip->color = kTipHidden;
            } else {
                engine::TweenColor::Begin(glow, 0.25f, kTipGlow);
            }
        }
        if (tile->label) {
            MyExtension::StopTween(tile->label->GetNode());
            tile->label->color = word_init_color;
        }
    }
}

// Flashes the labels one after another, then starts itself again from the last one's callback.
// With three tiles the flashes start at 0, 0.5 and 1.0 s, the last ends at 1.5 s, and after the
// 1.3 s pause the next cycle begins at about 2.8 s.
void OrderWords::LoopCurTipAnimate() {
    for (std::size_t i = 0; i < cur_tip_words.size(); ++i) {
        const engine::Ref<Word>& tile = cur_tip_words[i];
        if (!tile || !tile->label) continue;
        engine::Label& label = *tile->label;
        label.color = word_init_color;
        auto& flash = engine::TweenColor::Begin(label.GetNode(), 0.5f, kFlash);
        flash.delay = static_cast<float>(i) * 0.5f;
        flash.PlayForward();  // counts the delay from now
        const bool last = i + 1 == cur_tip_words.size();
        // The callbacks run after this call has returned, so they capture references they can
        // test: the label or the controller may be gone by then.
        const engine::Ref<engine::Label> ref(&label);
        const engine::Ref<OrderWords> self(this);
        flash.SetOnFinished([ref, self, last] {
            if (!ref || !self) return;
            engine::Node& node = ref->GetNode();
            engine::TweenColor::Begin(node, 0.3f, self->word_init_color);
            if (!last) return;
            // A tween that goes nowhere: the pause before the next cycle.
            MyExtension::TPosition(node, 1.3f, node.LocalPosition(), 0, [self] {
                if (self) self->LoopCurTipAnimate();
            });
        });
    }
}
