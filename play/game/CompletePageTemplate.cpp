#include "play/game/CompletePageTemplate.h"

#include <string>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "play/game/Award.h"
#include "play/game/CompletePage.h"
#include "play/game/PopIn.h"
#include "play/game/TransitionEffect.h"
#include "ui/FillScreen.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Sprite;
using PB = PageBuilder;

// Panel depths: the page draws over the game page like a dialog, the cover over every page, and the
// toast over the cover, which is still shrinking when the star toast rises.
constexpr int kPageDepth = 100;
constexpr int kCoverDepth = 200;
constexpr int kToastDepth = 210;

// The veil's size on a phone's screen; FillScreen grows it over any window.
constexpr float kVeilSize = 3000;
constexpr float kCardWidth = 600, kCardHeight = 700;
constexpr float kButtonWidth = 420;
// The button sprites carry a shadow band at the bottom: labels sit on the raised face.
constexpr float kButtonLabelLift = 4;

// The cover grows to 1500 units in about 0.35 s at 60 frames a second; the clip never gets wider than
// 1500 plus one step, so the artwork needs no more.
constexpr int kCoverStep = 72;
constexpr float kCoverArtSize = 1520;

// Where the toast's banner rests: below the resource bar, clear of the screen's top edge.
constexpr float kToastY = 420;
// Crystals are gained on the game page (a rewarded advert): their banner rests in the gap between the
// strip of found words under the largest board (its bottom at 430 - 700 - 30 - 52 / 2) and the tops of
// the buttons below it (-500 + 128 / 2), off the title, the tiles and the words found.
constexpr float kCrystalToastY = -381;

void AddPop(Node& node, float fromScale, float delay) {
    auto& pop = node.AddComponent<PopIn>();
    pop.fromScale = fromScale;
    pop.delay = delay;
}

engine::Button& CardButton(Node& card, std::string name, bool primary, std::string text, float y) {
    const float height = primary ? 100 : 96;
    auto& button = PB::ButtonNode(card, std::move(name), primary ? "btn_primary" : "btn_secondary", 0, y,
                                  kButtonWidth, height, 2);
    const PB::TextLook look{.size = primary ? 38.f : 34.f,
                            .color = primary ? palette::kWhite : palette::kSecondary,
                            .bold = true,
                            .depth = 3};
    PB::Text(button.GetNode(), "label", std::move(text), 0, kButtonLabelLift, look);
    return button;
}

// Three stars standing on the card's top edge, the middle one raised and larger; they pop in one by one.
void BuildStars(Node& card) {
    Node& stars = PB::Child(card, "stars", 0, kCardHeight / 2);
    struct Place {
        const char* name;
        float x, y, size;
    };
    constexpr Place places[] = {{"left", -118, -12, 92}, {"middle", 0, 18, 128}, {"right", 118, -12, 92}};
    float delay = 0.12f;
    for (const Place& place : places) {
        auto& star = PB::SpriteNode(stars, place.name, "icon_star", place.x, place.y, place.size, place.size,
                                    Sprite::Type::Simple, 4);
        AddPop(star.GetNode(), 0, delay);
        delay += 0.08f;
    }
}

void BuildPage(Node& page) {
    page.AddComponent<MyPage>();
    page.AddComponent<engine::Panel>().depth = kPageDepth;
    auto& veil = PB::SpriteNode(page, "veil", "white", 0, 0, kVeilSize, kVeilSize);
    veil.color = palette::kShade;
    veil.GetNode().AddComponent<engine::BoxCollider2D>().size = {kVeilSize, kVeilSize, 0};
    veil.GetNode().AddComponent<FillScreen>();
    auto& complete = page.AddComponent<CompletePage>();

    Node& card = PB::Child(page, "card", 0, 20);
    AddPop(card, 0.8f, 0);
    PB::SpriteNode(card, "frame", "dialog", 0, 0, kCardWidth, kCardHeight, Sprite::Type::Sliced, 1);
    BuildStars(card);

    PB::SpriteNode(card, "laurel", "laurel", 0, 170, 420, 200, Sprite::Type::Simple, 2);
    PB::Text(card, "title", "过关！", 10, 196,
             {.size = 80, .color = palette::kDeepBlue, .bold = true, .depth = 3});
    complete.msg_txt = &PB::FittedText(card, "msg_txt", "太棒了，每个字都找到了归处！", 0, 52, 500, 50,
                                       {.size = 32, .color = palette::kDeepBlue, .depth = 3});
    complete.next_catagory = &PB::FittedText(card, "next_catagory", "", 0, -8, 500, 46,
                                             {.size = 30, .color = palette::kTeal, .bold = true, .depth = 3});
    complete.next_btn = &CardButton(card, "next_btn", true, "下一关", -130);
    complete.back_btn = &CardButton(card, "back_btn", false, "返回", -256);
}

}  // namespace

void CompletePageTemplate::Register() {
    engine::TemplateLibrary::Register("CompletePage", BuildPage);
}

void CompletePageTemplate::BuildAward(Node& parent) {
    Node& root = PB::Child(parent, "Award", 0, kToastY);
    root.SetActive(false);  // wakes once its references are set
    root.AddComponent<engine::Panel>().depth = kToastDepth;
    auto& award = root.AddComponent<Award>();
    award.crystalRestY = kCrystalToastY - kToastY;

    award.got = &PB::SpriteNode(root, "got", "toast", 0, 0, 200, 130, Sprite::Type::Sliced);
    Node& banner = award.got->GetNode();
    award.gold = &PB::SpriteNode(banner, "gold", "icon_coin", 0, 0, 76, 76, Sprite::Type::Simple, 1);
    award.gold->pivot = engine::Pivot::Right;
    award.star = &PB::SpriteNode(banner, "star", "icon_star", 0, 2, 48, 48, Sprite::Type::Simple, 1);
    award.star->pivot = engine::Pivot::Right;
    award.num = &PB::Text(
        banner, "num", "", 0, 2,
        {.size = 46, .color = palette::kGold, .bold = true, .pivot = engine::Pivot::Left, .depth = 2});
    banner.SetActive(false);
    root.SetActive(true);
}

void CompletePageTemplate::BuildTransition(Node& parent) {
    Node& root = PB::Child(parent, "TransitionEffect", 0, 0);
    root.SetActive(false);  // wakes once its references are set
    auto& panel = root.AddComponent<engine::Panel>();
    panel.depth = kCoverDepth;
    panel.clipping = engine::Panel::Clipping::Clip;
    auto& effect = root.AddComponent<TransitionEffect>();
    effect.range = kCoverStep;
    effect.panel = &panel;

    auto& cover = PB::SpriteNode(root, "cover", "white", 0, 0, kCoverArtSize, kCoverArtSize);
    cover.color = palette::kDeepBlue;
    PB::SpriteNode(root, "badge", "cover_badge", 0, 40, 360, 360, Sprite::Type::Simple, 1);
    PB::SpriteNode(root, "mark", "logo_leaf", 0, 40, 220, 220, Sprite::Type::Simple, 2);
    PB::Text(root, "name", "字林奇旅", 0, -200,
             {.size = 48, .color = palette::kMist, .bold = true, .depth = 2});
    root.SetActive(true);
}
