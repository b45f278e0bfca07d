#pragma once
// WordCard: a found word with its pinyin and meaning, shown over the current screen by Show.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "WordCard" (template in DialogTemplates). `word_txt` shows the word, `pinyin_txt` its pinyin
// with tone marks and `gloss_txt` its English meaning, from WordDictionary; a word the dictionary has
// without a meaning shows no gloss, and one it lacks shows `note_txt` instead of both. A tap on `veil`
// (outside the card), `btn_close` or the back key pops the card down.
class WordCard : public engine::Component {
public:
    static constexpr std::string_view kPageName = "WordCard";

    engine::Ref<engine::Label> word_txt;
    engine::Ref<engine::Label> pinyin_txt;
    engine::Ref<engine::Label> gloss_txt;
    engine::Ref<engine::Label> note_txt;
    engine::Ref<engine::Node> veil;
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

    static inline std::string word_;
    // The card while it is up: popping up a page already active does not enable it again.
    static inline engine::Ref<WordCard> live_;
};
