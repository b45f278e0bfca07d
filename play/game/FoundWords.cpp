/*
 * Keeps a list of the round's found words in step with the round controller and shows it as a
 * counter and a row of chips. Awake subscribes to the controller's callbacks: a round start
 * empties the lists and takes the total from the rules, and a right judgement adds one word and
 * one chip. Both end in Refresh, which rewrites the counter and lays the chips out again. words_
 * grows at the back and chips_ at the front, so one index does not mean the same word in both.
 */
#include "play/game/FoundWords.h"

#include <fmt/format.h>

#include "core/round/RoundRules.h"
#include "engine/io/Log.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEventListener.h"
#include "play/round/OrderWords.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

constexpr float kChipHeight = 44;
constexpr float kChipPadding = 16;  // on each side of the word
constexpr float kChipGap = 10;
constexpr float kBelowBoard = 30;  // from the board's bottom edge to the strip's centre
// The tiles flip away half a second after they line up; the chip pops in as they go.
constexpr float kChipDelay = 0.5f;
constexpr float kChipPop = 0.2f;
const PageBuilder::TextLook kChipLook{.size = 26, .color = palette::kCream, .bold = true, .depth = 2};

}  // namespace

std::string FoundWords::CounterText(int found, int total) {
    return fmt::format("已找到 {}/{}", found, total);
}

void FoundWords::Awake() {
    instance = this;
    if (OrderWords* round = OrderWords::instance.Get())
        Follow(*round);
    else
        engine::Log::Error("FoundWords: no round controller to follow; no word is counted");
    if (strip) {
        engine::UIEventListener::Get(*strip).onClick.Add(
            [](engine::Node&) { MyPage::RootCmd(CmdType::PopUp, "FoundWordsPage"); });
    }
}

void FoundWords::Follow(OrderWords& round) {
    round_ = &round;
    round.onGameStart.Add([this] { OnGameStart(); });
    round.onJudgeRight.Add([this](const std::vector<int>& cells) { OnWordFound(cells); });
}

void FoundWords::OnGameStart() {
    for (const engine::Ref<engine::Node>& chip : chips_)
        if (chip) chip->Destroy();
    chips_.clear();
    words_.clear();
    total_ = round_ && round_->rules
                 ? static_cast<int>(RoundRules::SplitAnswer(round_->rules->Answer()).size())
                 : 0;
    if (strip && round_ && round_->wordSpace) {
        const engine::Node& board = round_->wordSpace->GetNode();
        // The board hangs from its top edge, so its y less its height is its bottom edge: at y 430
        // and 700 tall, the strip's centre lands at 430 - 700 - 30 = -300.
        strip->SetLocalPosition({0, board.LocalPosition().y - round_->wordSpace->height - kBelowBoard, 0});
    }
    Refresh();
}

void FoundWords::OnWordFound(const std::vector<int>& cells) {
    if (!round_ || !round_->rules || !strip) return;
    const std::string word = round_->rules->Spelt(cells);
    words_.push_back(word);

    engine::Node& chip = PageBuilder::Child(*strip, "word", 0, 0);
    engine::Label& text = PageBuilder::Text(chip, "label", word, 0, 2, kChipLook);
    // The label comes first because the chip's width is taken from it: a word 52 wide gets a chip
    // of 52 + 2 * 16 = 84.
    PageBuilder::AddSprite(chip, "toast", text.width + 2 * kChipPadding, kChipHeight,
                           engine::Sprite::Type::Sliced, 1);
    // Zero scale keeps the chip unseen until the delayed pop begins.
    chip.SetLocalScale({0, 0, 0});
    MyExtension::TScale(chip, kChipPop, engine::Vec3::One(), kChipDelay);
    chips_.insert(chips_.begin(), &chip);
    Refresh();
}

void FoundWords::Refresh() {
    if (counter) counter->SetText(CounterText(static_cast<int>(words_.size()), total_));
    LayOutChips();
}

// Left to right: the newest word first; a chip that would pass the strip's right end is
// hidden with every older one.
void FoundWords::LayOutChips() {
    float x = -stripWidth / 2;
    bool fits = true;
    for (const engine::Ref<engine::Node>& chip : chips_) {
        if (!chip) continue;
        const auto* face = chip->GetComponent<engine::Sprite>();
        const float width = face ? face->width : 0;
        // Once false, fits stays false, so a short older word cannot slip into the space a longer
        // one failed to fill.
        fits = fits && x + width <= stripWidth / 2;
        chip->SetActive(fits);
        chip->SetLocalPosition({x + width / 2, 0, 0});
        x += width + kChipGap;
    }
}
