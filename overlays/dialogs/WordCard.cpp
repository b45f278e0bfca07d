/*
 * Shows a word with its pinyin and gloss from WordDictionary. Show stores the word first and then
 * either refreshes the card that is already the current pop-up or pops the page up, in which case
 * OnEnable does the filling. ShowWord looks the word up, sets the labels and has FitFrame size the
 * card to what there is to show.
 */
#include "overlays/dialogs/WordCard.h"

#include <utility>

#include "content/WordDictionary.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIEventListener.h"
#include "ui/MyPage.h"

namespace {

void Close() {
    MyPage::RootCmd(CmdType::PopDown, "");
}

// A label without text is deactivated, not just blanked, and comes back when it next has some.
void SetShown(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    label->GetNode().SetActive(!text.empty());
}

}  // namespace

void WordCard::Show(std::string word) {
    // Must precede the pop-up, since OnEnable reads it.
    word_ = std::move(word);
    // The card on top takes the new word; one that is closing comes up again with it.
    if (live_ && MyPage::root && MyPage::root->currentPopup &&
        MyPage::root->currentPopup.Get() == live_->GetNode().GetComponent<MyPage>()) {
        live_->ShowWord();
        return;
    }
    MyPage::RootCmd(CmdType::PopUp, kPageName);
}

void WordCard::Awake() {
    if (btn_close)
        btn_close->onClick.Add([] { Close(); });
    else
        engine::Log::Error("WordCard: page \"{}\" has no \"btn_close\" button", GetNode().Name());
    if (veil)
        engine::UIEventListener::Get(*veil).onClick.Add([](engine::Node&) { Close(); });
    else
        engine::Log::Error("WordCard: page \"{}\" has no \"veil\"; a tap outside the card cannot close it",
                           GetNode().Name());
    if (!word_txt || !pinyin_txt || !gloss_txt || !note_txt || !frame || !hint)
        engine::Log::Error(
            "WordCard: page \"{}\" lacks one of word_txt, pinyin_txt, gloss_txt, note_txt, frame, hint",
            GetNode().Name());
}

void WordCard::OnEnable() {
    live_ = this;
    ShowWord();
}

void WordCard::OnDisable() {
    // Cleared only by the card it names, so a card disabled late does not wipe out another that
    // has since come up.
    if (live_.Get() == this) live_.Reset();
}

void WordCard::ShowWord() {
    // Null when the word is unknown; the word then stands with the note alone.
    const WordEntry* entry = WordDictionary::Instance().Find(word_);
    SetShown(word_txt, word_);
    SetShown(pinyin_txt, entry ? entry->pinyin : "");
    SetShown(gloss_txt, entry ? entry->gloss : "");
    SetShown(note_txt, entry ? "" : "词典里还没有这个词");
    // An entry with an empty gloss also gets the short frame, though no note.
    FitFrame(entry && !entry->gloss.empty());
    if (!entry) engine::Log::Warning("WordCard: {} is not in {}", word_, WordDictionary::asset);
}

// The frame's top stays where it is; its centre is measured from the card's, kHeight tall.
void WordCard::FitFrame(bool withGloss) {
    // Raising the centre by half the lost height keeps the top fixed. With heights of 400 and 300,
    // say, the centre moves to 50 and the top stays at 50 + 150 = 200.
    if (!frame || !hint) return;
    const float height = withGloss ? kHeight : kShortHeight;
    const float centre = (kHeight - height) / 2;
    frame->height = height;
    frame->GetNode().SetLocalPosition({0, centre, 0});
    // The tap area has to follow the frame, or it would keep the height of the previous word's
    // card.
    if (auto* area = frame->GetNode().GetComponent<engine::BoxCollider2D>()) area->size.y = height;
    // Centre minus half the height is the frame's bottom edge, from which the hint keeps its
    // distance.
    hint->SetLocalPosition({0, centre - height / 2 + kHintInset, 0});
}
