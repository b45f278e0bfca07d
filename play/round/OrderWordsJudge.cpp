// The judge: whether the entered tiles are an answer in its hidden cells, and the flight of a found word.
#include <algorithm>

#include "engine/scene/Scene.h"
#include "overlays/dialogs/Alert.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "ui/MyExtension.h"

namespace {

int IndexOnPath(const std::vector<std::string>& path, const Word& tile) {
    const auto found = std::find(path.begin(), path.end(), OrderWords::CellKey(tile));
    return found == path.end() ? -1 : static_cast<int>(found - path.begin());
}

}  // namespace

void OrderWords::Judge() {
    if (!answer) return;
    // A found word's tiles are never judged again (an answer holding the same word twice would be
    // taken twice by one release).
    if (std::any_of(inputButtonList.begin(), inputButtonList.end(),
                    [](const Word* tile) { return tile->dead(); })) {
        ResetInput();
        return;
    }
    const std::string entered = Concatenated(inputButtonList);
    const std::vector<std::string> words = SplitAnswer(*answer);
    if (std::find(words.begin(), words.end(), entered) != words.end()) {
        if (CheckPositions()) AcceptWord(entered);
        return;
    }
    ResetInput();
}

bool OrderWords::CheckPositions() {
    const std::size_t n = inputButtonList.size();
    // Same cells in any order: a word holding one character twice may be entered either way round.
    for (const Word* tile : inputButtonList) {
        const int a = IndexOnPath(path, *tile);
        if (a < 0 || static_cast<std::size_t>(a) + n > path.size()) continue;
        std::vector<std::string> stretch(path.begin() + a, path.begin() + a + static_cast<std::ptrdiff_t>(n));
        for (const Word* entry : inputButtonList) std::erase(stretch, CellKey(*entry));
        if (stretch.empty()) return true;
    }

    // Otherwise every tile after the first must be the next cell along the path.
    std::vector<int> listed;
    std::string wrong;
    for (const Word* tile : inputButtonList) {
        const int a = IndexOnPath(path, *tile);
        if (a == -1) {
            wrong += (wrong.empty() ? "" : "，") + tile->text();
        } else if (!listed.empty() && a != listed.back() + 1) {
            wrong += (wrong.empty() ? "" : "，") + tile->text();
            listed.push_back(listed.back() + 1);
        } else {
            listed.push_back(a);
        }
    }
    if (wrong.empty()) return true;
    const auto reset = [self = engine::Ref<OrderWords>(this)] {
        if (self) self->ResetInput();
    };
    Alert::Show("\"" + wrong + "\"请重新选择旁边格子上相同的字", reset, reset);
    return false;
}

void OrderWords::AcceptWord(const std::string& entered) {
    std::vector<std::string> words = SplitAnswer(*answer);
    if (const auto found = std::find(words.begin(), words.end(), entered); found != words.end()) {
        words.erase(found);
        for (Word* tile : inputButtonList) tile->dead(true);
        std::string rest;
        for (const std::string& word : words) rest += (rest.empty() ? "" : " ") + word;
        answer = rest;
        if (entered == CurTipAnswer()) ClearCurTip();
        AnimateWords(inputButtonList, [this] { WordDone(); });
    }
    const std::vector<Word*> found = inputButtonList;
    onJudgeRight(found);
}

void OrderWords::WordDone() {
    ++score;
    ResetInput();
    if (answer && answer->empty()) NextGame();
}

void OrderWords::AnimateWords(const std::vector<Word*>& words, std::function<void()> onComplete) {
    const std::size_t n = words.size();
    const float t = n > 8 ? 70.0f * 8 / static_cast<float>(n) : 70.0f;
    constexpr float d = 0.2f;
    for (std::size_t k = 0; k < n; ++k) {
        Word* tile = words[k];
        engine::Node& node = tile->GetNode();
        const float width = tile->bg ? tile->bg->width : 0;
        const float factor = width > 0 ? t / width : 1;
        const engine::Ref<Word> ref(tile);
        MyExtension::TScale(node, d, {factor, factor, factor}, 0, [ref] {
            if (ref) ref->SetScale();
        });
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
            for (Word* tile : words) {
                const engine::Ref<Word> ref(tile);
                MyExtension::TRotation(tile->GetNode(), d, engine::Quat::FromEuler({90, 0, 0}), 1.0f, [ref] {
                    if (ref) ref->GetNode().SetLocalScale({0, 0, 0});
                });
            }
            MyExtension::DelayDo(*this, onComplete, 0.7);
        },
        0.5);
}
