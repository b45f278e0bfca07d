#include "screens/dialogs/DialogTemplates.h"

#include <fmt/core.h>

#include <string>
#include <utility>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "screens/dialogs/Alert.h"
#include "screens/dialogs/UseGoldWin.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"
#include "ui/ShakeEffect.h"

namespace {

using engine::Node;
using engine::Sprite;

// Dialogs draw over every page, whatever panels the pages below use.
constexpr int kDialogDepth = 100;
// Wider than the widest window's visible width, so the veil covers the sides too.
constexpr float kVeilSize = 3000;
constexpr float kCardWidth = 580;
constexpr float kButtonWidth = 220, kButtonHeight = 96;
constexpr float kButtonX = 128;  // each button's centre, left and right of the middle
// The button sprites carry a shadow band at the bottom: labels sit on the raised face.
constexpr float kButtonLabelLift = 4;

const PageBuilder::TextLook kTitleLook{.size = 38, .color = palette::kDeepBlue, .bold = true};
const PageBuilder::TextLook kBodyLook{.size = 32, .color = palette::kDeepBlue};

// The page node with its dialog component, drawn above the pages, behind a veil that takes the taps.
template <class Dialog>
Dialog& DialogPage(Node& page) {
    page.AddComponent<MyPage>();
    page.AddComponent<engine::Panel>().depth = kDialogDepth;
    auto& veil = PageBuilder::SpriteNode(page, "veil", "white", 0, 0, kVeilSize, kVeilSize);
    veil.color = palette::kShade;
    veil.GetNode().AddComponent<engine::BoxCollider2D>().size = {kVeilSize, kVeilSize, 0};
    return page.AddComponent<Dialog>();
}

// The card: a node at `y` holding the rounded frame of `height`, its centre `frameY` above the node.
Node& Card(Node& page, float y, float height, float frameY) {
    Node& card = PageBuilder::Child(page, "card", 0, y);
    PageBuilder::SpriteNode(card, "frame", "dialog", 0, frameY, kCardWidth, height, Sprite::Type::Sliced);
    return card;
}

engine::Button& DialogButton(Node& card, std::string name, bool primary, std::string text, float y) {
    auto& button = PageBuilder::ButtonNode(card, std::move(name), primary ? "btn_primary" : "btn_secondary",
                                           primary ? kButtonX : -kButtonX, y, kButtonWidth, kButtonHeight);
    const PageBuilder::TextLook look{
        .size = 34, .color = primary ? palette::kWhite : palette::kSecondary, .bold = true};
    PageBuilder::Text(button.GetNode(), "label", std::move(text), 0, kButtonLabelLift, look);
    return button;
}

void BuildAlert(Node& page) {
    auto& alert = DialogPage<Alert>(page);
    Node& card = Card(page, 0, 440, 0);
    PageBuilder::Text(card, "title", "提示", 0, 150, kTitleLook);
    // Several lines fit; a longer message shrinks rather than leaving the card.
    alert.info = &PageBuilder::FittedText(card, "info", "", 0, 30, 440, 140, kBodyLook);
    alert.info->spacingY = 8;
    alert.cancel = &DialogButton(card, "cancel", false, "取消", -105);
    alert.ok = &DialogButton(card, "ok", true, "确定", -105);
}

void BuildUseGoldWin(Node& page) {
    auto& window = DialogPage<UseGoldWin>(page);
    Node& card = Card(page, 70, 530, -70);
    PageBuilder::Text(card, "title", "使用提示", 0, 130, kTitleLook);
    window.right_str = &PageBuilder::FittedText(card, "right_str",
                                                fmt::format("使用提示将消耗{}金币", UseGoldWin::kHintCost), 0,
                                                35, 480, 50, kBodyLook);

    // The balance sits on a dark strip, where its grey and gold markup reads clearly, the coin at the
    // strip's left end.
    const engine::Vec3 line = UseGoldWin::kBalancePosition;
    PageBuilder::SpriteNode(card, "balance_bg", "toast", line.x, line.y, 500, 76, Sprite::Type::Sliced);
    PageBuilder::SpriteNode(card, "coin", "icon_coin", line.x - 212, line.y, 56, 56);
    window.own_gold =
        &PageBuilder::Text(card, "own_gold", "", line.x, line.y, {.size = 28, .color = palette::kWhite});
    window.own_gold->GetNode().AddComponent<ShakeEffect>();

    window.cancel = &DialogButton(card, "cancel", false, "取消", -230);
    window.ok = &DialogButton(card, "ok", true, "确定", -230);
}

}  // namespace

void DialogTemplates::Register() {
    engine::TemplateLibrary::Register("Alert", BuildAlert);
    engine::TemplateLibrary::Register("UseGoldWin", BuildUseGoldWin);
}
