/*
 * Builds a modal card over the game page and fills it with the words that FoundWords holds. Build
 * makes the veil, the card and an empty list node once and leaves the page inactive; Awake wires
 * the two ways of closing it by touch. The chips are not kept in step while the page is open:
 * OnEnable throws the old ones away and makes them anew from FoundWords::instance each time.
 */
#include "play/game/FoundWordsPage.h"

#include <limits>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEventListener.h"
#include "overlays/dialogs/WordCard.h"
#include "play/game/FoundWords.h"
#include "ui/BackKey.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Sprite;
using PB = PageBuilder;

constexpr int kDepth = 100;  // over the page, as dialogs are
constexpr float kVeilSize = 3000;
constexpr float kCardWidth = 600, kCardHeight = 760;
constexpr float kChipHeight = 52, kChipPadding = 18, kChipGap = 12;
const PB::TextLook kChipLook{.size = 30, .color = palette::kDeepBlue, .bold = true, .depth = 3};

// Goes last among its siblings when shown, where it is hit first: pages are made on first use.
struct OnTop : engine::Component {
protected:
    void OnEnable() override { GetNode().SetSiblingIndex(std::numeric_limits<std::size_t>::max()); }
};

void Build(Node& page) {
    page.AddComponent<MyPage>();
    page.AddComponent<engine::Panel>().depth = kDepth;
    page.AddComponent<OnTop>();
    auto& list = page.AddComponent<FoundWordsPage>();
    Node& veil = PB::SpriteNode(page, "veil", "white", 0, 0, kVeilSize, kVeilSize).GetNode();
    veil.GetComponent<Sprite>()->color = palette::kShade;
    veil.AddComponent<engine::BoxCollider2D>().size = {kVeilSize, kVeilSize, 0};
    list.veil = &veil;

    Node& card =
        PB::SpriteNode(page, "card", "dialog", 0, 0, kCardWidth, kCardHeight, Sprite::Type::Sliced, 1)
            .GetNode();
    card.AddComponent<engine::BoxCollider2D>().size = {kCardWidth, kCardHeight, 0};  // not the veil's tap
    PB::Text(card, "title", "已找到的词语", 0, kCardHeight / 2 - 65,
             {.size = 38, .color = palette::kDeepBlue, .bold = true, .depth = 2});
    list.count_txt = &PB::Text(card, "count_txt", "", 0, kCardHeight / 2 - 118,
                               {.size = 28, .color = palette::kSecondary, .depth = 2});
    // The list starts at x = -260 on a card 600 wide, which leaves a 40 margin on both sides of
    // its 520 width. Its y, 380 - 180 = 200, is the centre line of the first row, not its top.
    list.words = &PB::Child(card, "words", -list.listWidth / 2, kCardHeight / 2 - 180);
    list.btn_close =
        &PB::ButtonNode(card, "btn_close", "btn_close", kCardWidth / 2 - 30, kCardHeight / 2 - 30, 88, 88, 4);
    page.AddComponent<BackKey>().button = &list.btn_close->GetNode();
    page.SetActive(false);
}

}  // namespace

void FoundWordsPage::Register() {
    engine::TemplateLibrary::Register("FoundWordsPage", Build);
}

void FoundWordsPage::Awake() {
    if (btn_close) btn_close->onClick.Add([] { MyPage::RootCmd(CmdType::PopDown, ""); });
    if (veil)
        engine::UIEventListener::Get(*veil).onClick.Add([](Node&) { MyPage::RootCmd(CmdType::PopDown, ""); });
}

// Rows fill from the left; a chip that would pass the list's width starts the next row.
void FoundWordsPage::OnEnable() {
    if (!words) return;
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once, and the test before the decrement stops the unsigned index from wrapping below zero.
    for (std::size_t i = words->ChildCount(); i-- > 0;)
        if (Node* chip = words->GetChild(i)) chip->Destroy();
    const FoundWords* found = FoundWords::instance.Get();
    if (!found) return;
    if (count_txt)
        count_txt->SetText(FoundWords::CounterText(static_cast<int>(found->Words().size()), found->Total()));
    float x = 0, y = 0;
    for (const std::string& word : found->Words()) {
        Node& chip = PB::Child(*words, "word", 0, 0);
        engine::Label& text = PB::Text(chip, "label", word, 0, 2, kChipLook);
        const float width = text.width + 2 * kChipPadding;
        PB::AddSprite(chip, "dialog_row", width, kChipHeight, Sprite::Type::Sliced, 2);
        // A tap on a word shows its card over the list.
        chip.AddComponent<engine::BoxCollider2D>().size = {width, kChipHeight, 0};
        // The word is captured by value, so the tap does not depend on the round's list, which is
        // cleared when another round starts.
        engine::UIEventListener::Get(chip).onClick.Add([word](Node&) { WordCard::Show(word); });
        // With chips 96 wide, x runs 0, 108, 216, 324, 432; the fifth would end at 528, past 520,
        // so it opens a row at y = -64. The x > 0 test keeps a word wider than the whole list on
        // the row it starts, instead of leaving an empty row above it.
        if (x > 0 && x + width > listWidth) {
            x = 0;
            y -= kChipHeight + kChipGap;
        }
        // x is the chip's left edge, while the chip is placed by its centre.
        chip.SetLocalPosition({x + width / 2, y, 0});
        x += width + kChipGap;
    }
}
