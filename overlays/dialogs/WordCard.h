#pragma once
// WordCard: a found word with its pinyin and meaning, shown over the current screen by Show.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The page "WordCard" (template in DialogTemplates). `word_txt` shows the word, `pinyin_txt` its pinyin
// with tone marks and `gloss_txt` its English meaning, from WordDictionary; a word the dictionary has
// without a meaning shows no gloss, and one it lacks shows `note_txt` instead of both; without a gloss
// the card's `frame` is kShortHeight tall instead of kHeight, its top and the words in place and the
// `hint` at its foot. A tap on `veil` (outside the frame), `btn_close` or the back key pops it down.
class WordCard : public engine::Component {
public:
    static constexpr std::string_view kPageName = "WordCard";
    static constexpr float kHeight = 560, kShortHeight = 350;
    static constexpr float kHintInset = 42;  // from the frame's foot to the hint

    engine::Ref<engine::Label> word_txt;
    engine::Ref<engine::Label> pinyin_txt;
    engine::Ref<engine::Label> gloss_txt;
    engine::Ref<engine::Label> note_txt;
    engine::Ref<engine::Node> veil;
    engine::Ref<engine::Sprite> frame;  // its node carries the collider that keeps taps off the veil
    engine::Ref<engine::Node> hint;
    engine::Ref<engine::Button> btn_close;

    // Pops the card up on the root page for `word`; a card already up shows the new word instead.
    static void Show(std::string word);

protected:
    // Attaches the close handlers, once per page node.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowWord();
    void FitFrame(bool withGloss);

    static inline std::string word_;
    // The card while it is up: popping up a page already active does not enable it again.
    static inline engine::Ref<WordCard> live_;
};
