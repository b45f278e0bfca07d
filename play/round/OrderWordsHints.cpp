// Hints: the first word still to find, the tiles that spell it, and their highlight and flashing.
#include <algorithm>
#include <cstdlib>

#include "engine/io/Utf8.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "ui/MyExtension.h"

namespace {

constexpr engine::Color kTipGlow{1, 1, 1, 0.59f};
constexpr engine::Color kTipHidden{1, 1, 1, 0};
constexpr engine::Color kFlash{1, 1, 1, 1};

bool Holds(const std::vector<Word*>& tiles, const Word* tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

}  // namespace

void OrderWords::UseHint() {
    if (allButtonList.empty() || !grid) return;
    SetCurTip();
    ResetInput();
    InitCurTipAnimate(nullptr);
    LoopCurTipAnimate();
}

void OrderWords::SetCurTip() {
    if (!cur_tip_str.empty() || !answer) return;
    cur_tip_str = answer->substr(0, answer->find(' '));
    const std::u32string letters = engine::utf8::Decode(cur_tip_str);
    if (letters.empty()) return;
    const std::string first = engine::utf8::Encode(letters[0]);

    for (Word* start : allButtonList) {
        if (start->dead() || start->text() != first) continue;
        cur_tip_words = {start};
        std::vector<Word*> pool = allButtonList;
        for (std::size_t c = 1; c < letters.size(); ++c) {
            const std::string letter = engine::utf8::Encode(letters[c]);
            const std::vector<Word*> snapshot = pool;
            for (Word* tile : snapshot) {
                if (tile->dead()) {
                    std::erase(pool, tile);
                    continue;
                }
                if (Holds(cur_tip_words, tile) || !IsWordNeighbourin(*tile) ||
                    !tile->text().starts_with(letter))
                    continue;
                cur_tip_words.push_back(tile);
                std::erase(pool, tile);
                break;
            }
        }
        if (CurTipAnswer() == cur_tip_str) return;
    }
}

void OrderWords::ClearCurTip() {
    cur_tip_str.clear();
    cur_tip_words.clear();
}

std::string OrderWords::CurTipAnswer() const {
    return Concatenated(cur_tip_words);
}

bool OrderWords::IsWordNeighbourin(const Word& tile) const {
    if (!grid || grid->x <= 0 || cur_tip_words.empty()) return false;
    const Word& last = *cur_tip_words.back();
    const int rows = std::abs(tile.id / grid->x - last.id / grid->x);
    const int columns = std::abs(tile.id % grid->x - last.id % grid->x);
    return rows <= 1 && columns <= 1;
}

void OrderWords::InitCurTipAnimate(const Word* interact) {
    if (interact && !Holds(cur_tip_words, interact)) return;
    for (Word* tile : cur_tip_words) {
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

void OrderWords::LoopCurTipAnimate() {
    for (std::size_t i = 0; i < cur_tip_words.size(); ++i) {
        Word* tile = cur_tip_words[i];
        if (!tile->label) continue;
        engine::Label& label = *tile->label;
        label.color = word_init_color;
        auto& flash = engine::TweenColor::Begin(label.GetNode(), 0.5f, kFlash);
        flash.delay = static_cast<float>(i) * 0.5f;
        flash.PlayForward();  // counts the delay from now
        const bool last = i + 1 == cur_tip_words.size();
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
