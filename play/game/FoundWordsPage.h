#pragma once
// FoundWordsPage: the pop-up listing every word found in the round so far, in the order found.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The page "FoundWordsPage" (built by GamePageTemplate), popped up by a tap on the game page's strip of
// found words. Each time it is shown it lists FoundWords::instance's words as chips, wrapped in rows
// across the card; a tap on a chip shows the word's card (WordCard) over the list; `btn_close`, a tap on
// the veil and the back key pop it down.
class FoundWordsPage : public engine::Component {
public:
    engine::Ref<engine::Label> count_txt;  // "已找到 3/30"
    engine::Ref<engine::Node> words;       // the chips' parent, at the card's top left
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Node> veil;  // a tap on it closes the page
    float listWidth = 520;

    static void Register();

protected:
    void Awake() override;
    void OnEnable() override;
};
