#include "play/game/GamePageTemplate.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/TemplateLibrary.h"
#include "play/game/FoundWords.h"
#include "play/game/FoundWordsPage.h"
#include "play/game/GamePage.h"
#include "play/game/HintPanel.h"
#include "play/game/PlayRecorder.h"
#include "play/round/BoardKeys.h"
#include "play/round/OrderWords.h"
#include "play/round/TileTemplate.h"
#include "play/round/TraceLine.h"
#include "ui/BackKey.h"
#include "ui/FillScreen.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Sprite;
using PB = PageBuilder;

// Design units. The board is 700 wide and at most 700 tall (a square board), hanging from its top edge.
constexpr float kBoardWidth = 700;
constexpr float kBoardTop = 430;
// The title row sits below the resource bar, which the frame draws over every inner page.
constexpr float kTitleY = 500;
constexpr float kButtonRowY = -500;
// The count of words found sits at the top left, across from the frame's resource bar and as large.
constexpr float kCountX = -225, kCountY = 585, kCountWidth = 216, kCountHeight = 60;

template <class Animation>
void Animate(Node& element, int index, float duration = 0.25f) {
    auto& animation = element.AddComponent<Animation>();
    animation.index = index;
    animation.duration = duration;
}

// A round button, with a caption under it when one is given.
engine::Button& RoundButton(Node& page, std::string name, std::string_view sprite, std::string caption,
                            float x, float side) {
    engine::Button& button = PB::ButtonNode(page, std::move(name), sprite, x, kButtonRowY, side, side);
    if (!caption.empty())
        PB::Text(button.GetNode(), "caption", std::move(caption), 0, -side / 2 - 26,
                 {.size = 24, .color = palette::kMist});
    Animate<ScaleAnimation>(button.GetNode(), 2);
    return button;
}

// The count and the strip of found words; the strip is put under the board when a round starts.
void BuildFoundWords(Node& page) {
    auto& found = page.AddComponent<FoundWords>();
    Node& count = PB::SpriteNode(page, "found_count", "toast", kCountX, kCountY, kCountWidth, kCountHeight,
                                 Sprite::Type::Sliced, 1)
                      .GetNode();
    found.counter = &PB::FittedText(count, "label", "", 0, 1, kCountWidth - 28, kCountHeight - 16,
                                    {.size = 28, .color = palette::kWhite, .bold = true, .depth = 2});
    Animate<DropAnimation>(count, 0);
    Node& strip = PB::Child(page, "found_words", 0, kBoardTop - kBoardWidth - 30);
    strip.AddComponent<engine::BoxCollider2D>().size = {kBoardWidth, 52, 0};
    found.strip = &strip;
    found.stripWidth = kBoardWidth - 20;  // the board's inner width, inside its rim
}

void Build(Node& page) {
    page.AddComponent<MyPage>();
    // The controller first, so that the page finds it when both wake.
    auto& round = page.AddComponent<OrderWords>();
    auto& game = page.AddComponent<GamePage>();
    page.AddComponent<TraceLine>();
    page.AddComponent<BoardKeys>();  // before the back key, whose Esc it takes while a word is entered
    page.AddComponent<PlayRecorder>();

    // Wide windows show more than the design's width, tall ones more than its height: the ground
    // reaches past both.
    PB::SpriteNode(page, "bg", "bg_game", 0, 0, 1600, 1280, Sprite::Type::Simple, -10)
        .GetNode()
        .AddComponent<FillScreen>();

    game.back_btn = &PB::ButtonNode(page, "back_btn", "btn_back", -290, kTitleY, 92, 92);
    page.AddComponent<BackKey>().button = &game.back_btn->GetNode();
    Animate<DropAnimation>(game.back_btn->GetNode(), 0);
    game.level_txt =
        &PB::FittedText(page, "level_txt", "", 0, kTitleY, 440, 64,
                        {.size = GamePage::kLevelTextSize, .color = palette::kWhite, .bold = true});
    Animate<DropAnimation>(game.level_txt->GetNode(), 0);
    game.selected_txt =
        &PB::FittedText(page, "selected_txt", "", 0, kTitleY, 440, 64,
                        {.size = GamePage::kSelectedTextSize, .color = palette::kGold, .bold = true});
    game.selected_txt->GetNode().SetActive(false);

    // The board area: tiles are its children. Its collider is the second touch area the controller's
    // touch tracking expects under a tile.
    Sprite& board = PB::SpriteNode(page, "wordSpace", "board", 0, kBoardTop, kBoardWidth, kBoardWidth,
                                   Sprite::Type::Sliced, 0);
    board.pivot = engine::Pivot::Top;
    auto& area = board.GetNode().AddComponent<engine::BoxCollider2D>();
    area.size = {kBoardWidth, kBoardWidth, 0};
    area.center = {0, -kBoardWidth / 2, 0};
    Animate<ScaleAnimation>(board.GetNode(), 1);
    round.wordSpace = &board;
    BuildFoundWords(page);

    game.share_btn = &RoundButton(page, "share_btn", "btn_share", "分享", -230, 104);
    game.hint_btn = &RoundButton(page, "hint_btn", "btn_hint", "提示", 0, 128);
    // Shown only while an advert is ready, so it carries no caption of its own.
    game.ads_btn = &RoundButton(page, "ads_btn", "btn_ads", "", 230, 104);
    round.shareBtn = game.share_btn->GetComponent<Sprite>();

    Node& panelNode = PB::Child(page, "HintPanel", 0, 0);
    auto& panel = panelNode.AddComponent<HintPanel>();
    PB::AddSprite(panelNode, "dialog", 520, 320, Sprite::Type::Sliced, 20);
    PB::Text(panelNode, "title", "使用提示", 0, 100,
             {.size = 36, .color = palette::kDeepBlue, .bold = true, .depth = 21});
    PB::SpriteNode(panelNode, "coin", "icon_coin", -70, 30, 44, 44, Sprite::Type::Simple, 21);
    panel.price = &PB::Text(panelNode, "price", "", -30, 30,
                            {.size = 32, .color = palette::kGold, .bold = true, .depth = 21});
    panel.gold =
        &PB::Text(panelNode, "gold", "", 80, 30, {.size = 28, .color = palette::kSecondary, .depth = 21});
    panel.ok = &PB::ButtonNode(panelNode, "ok", "btn_primary", 110, -90, 200, 88, 21);
    PB::Text(panel.ok->GetNode(), "label", "确定", 0, 4, {.size = 30, .bold = true, .depth = 22});
    panel.cancel = &PB::ButtonNode(panelNode, "cancel", "btn_secondary", -110, -90, 200, 88, 21);
    PB::Text(panel.cancel->GetNode(), "label", "取消", 0, 4,
             {.size = 30, .color = palette::kDeepBlue, .bold = true, .depth = 22});
    panelNode.SetActive(false);
}

}  // namespace

void GamePageTemplate::Register() {
    TileTemplate::Register();
    FoundWordsPage::Register();
    engine::TemplateLibrary::Register("GamePage", Build);
}
