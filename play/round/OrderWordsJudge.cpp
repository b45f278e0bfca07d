// The judge: whether the entered tiles are an answer in its hidden cells, and the flight of a found word.
#include <algorithm>

#include "engine/scene/Scene.h"
#include "overlays/dialogs/Alert.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "services/SoundManager.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"

// Reads the entered tiles as cells and lets the rules pick one of three outcomes. Each live tile
// calls this from Word::Release on the same pointer release, so one lift can judge several times,
// and later calls see the list as the earlier ones left it. Without rules nothing happens and the
// entry stays.
void OrderWords::Judge() {
    if (!rules) return;
    const RoundRules::Judgement judgement = rules->Judge(Cells(inputButtonList));
    switch (judgement.verdict) {
        case RoundRules::Verdict::Right: AcceptWord(); return;
        case RoundRules::Verdict::Misplaced: ShowMisplaced(judgement.misplaced); return;
        case RoundRules::Verdict::NoWord:
            // Reject shakes the tiles still in inputButtonList, so it has to run before the reset.
            if (inputButtonList.size() >= 2) Reject();
            ResetInput();
            return;
    }
}

// One tile is a tap, not a try at a word: only a text of two or more is shaken off.
void OrderWords::Reject() {
    for (const engine::Ref<Word>& tile : inputButtonList)
        if (tile) tile->Shake();
    SoundManager::PlaySFX("sfx/miss");
}

void OrderWords::ShowMisplaced(const std::string& characters) {
    // The alert can outlast this call, so the callback holds a Ref and tests it instead of relying
    // on a bare this. It serves as both of the alert's callbacks, so either one resets the entry.
    const auto reset = [self = engine::Ref<OrderWords>(this)] {
        if (self) self->ResetInput();
    };
    Alert::Show("\"" + characters + "\"请重新选择旁边格子上相同的字", reset, reset);
}

void OrderWords::AcceptWord() {
    // A copy is needed: ReleaseFoundTiles erases these tiles from inputButtonList, while the
    // flight and its delayed steps still use them.
    const std::vector<engine::Ref<Word>> tiles = inputButtonList;
    const std::vector<int> found = Cells(tiles);
    // Spelt out before Accept, so the comparison with the current hint does not depend on what
    // Accept changes.
    const std::string entered = rules->Spelt(found);
    rules->Accept(found);
    // Marking a tile dead first settles a running shake at its resting place, so the flight starts
    // from there, and makes the tile ignore further entry and release.
    for (const engine::Ref<Word>& tile : tiles)
        if (tile) tile->dead(true);
    ReleaseFoundTiles(tiles);
    if (entered == CurTipAnswer()) ClearCurTip();
    AnimateWords(tiles, [this] { WordDone(); });
    // Listeners hear of the find as the flight begins, before WordDone has raised the score.
    onJudgeRight(found);
}

// Removes by membership, so an entered tile outside the found word would stay. The event then
// makes TraceLine lay its segments again from what is left.
void OrderWords::ReleaseFoundTiles(const std::vector<engine::Ref<Word>>& found) {
    std::erase_if(inputButtonList, [&found](const engine::Ref<Word>& tile) {
        return std::find(found.begin(), found.end(), tile) != found.end();
    });
    onSelectChange();
}

// Runs once the flight's delays are over. Words in the answer are parted by spaces: "AB CD" still
// holds one and prepares nothing, while "CD" alone does.
void OrderWords::WordDone() {
    ++score;
    if (!rules) return;
    if (rules->Finished()) {
        NextGame();
    } else if (rules->Answer().find(' ') == std::string::npos) {
        // One word left, and the round is quiet until it is found: the page that follows is made meanwhile.
        MyPage::RootPrepare("CompletePage");
    }
}

void OrderWords::AnimateWords(const std::vector<engine::Ref<Word>>& words, std::function<void()> onComplete) {
    const std::size_t n = words.size();
    // Up to eight tiles are 70 wide; longer words share the width of eight, so ten tiles get 560 /
    // 10 = 56 each.
    const float t = n > 8 ? 70.0f * 8 / static_cast<float>(n) : 70.0f;
    constexpr float d = 0.2f;
    for (std::size_t k = 0; k < n; ++k) {
        const engine::Ref<Word> ref = words[k];
        if (!ref) continue;
        engine::Node& node = ref->GetNode();
        const float width = ref->bg ? ref->bg->width : 0;
        // Scales the background to the width t: 140 wide at t = 70 gives 0.5. A missing or zero
        // width keeps scale 1 and avoids dividing by zero.
        const float factor = width > 0 ? t / width : 1;
        MyExtension::TScale(node, d, {factor, factor, factor}, 0, [ref] {
            if (ref) ref->SetScale();
        });
        // Centres the row on x = 0 with a 5 % gap. Three tiles at t = 70 stand at -73.5, 0 and
        // 73.5.
        const float x = t * (1.0f - static_cast<float>(n)) * 1.05f * 0.5f + t * static_cast<float>(k) * 1.05f;
        const engine::Ref<OrderWords> self(this);
        MyExtension::TPosition(node, d, {x, animate_words_y, node.LocalPosition().z}, 0, [ref, self] {
            if (!ref) return;
            MyExtension::DelayDo(
                *ref,
                [ref, self] {
                    if (!ref || !self || !self->effect) return;
                    engine::Node& tileNode = ref->GetNode();
                    engine::Node* spawned = tileNode.GetScene().Instantiate(*self->effect, tileNode.Parent());
                    // The effect is the tile's sibling, so the same local position fits and the
                    // tile's shrunken scale does not touch it.
                    spawned->SetLocalPosition(tileNode.LocalPosition());
                    spawned->SetLocalScale({200, 200, 200});
                    spawned->SetActive(true);
                    self->effect_instances.emplace_back(spawned);
                },
                0.25);
        });
    }
    // The word has lined up; it flips away after a second, and the round goes on before that.
    MyExtension::DelayDo(
        *this,
        [this, words, onComplete = std::move(onComplete)] {
            for (const engine::Ref<Word>& ref : words) {
                if (!ref) continue;
                MyExtension::TRotation(ref->GetNode(), d, engine::Quat::FromEuler({90, 0, 0}), 1.0f, [ref] {
                    if (ref) ref->GetNode().SetLocalScale({0, 0, 0});
                });
            }
            // Counted from the start of the flight, onComplete runs at 0.5 + 0.7 = 1.2 s, while
            // the flips run from 1.5 to 1.7 s.
            MyExtension::DelayDo(*this, onComplete, 0.7);
        },
        0.5);
}
