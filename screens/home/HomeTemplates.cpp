#include "screens/home/HomeTemplates.h"

#include <string>
#include <string_view>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextInput.h"
#include "overlays/dialogs/ReconnectPage.h"
#include "screens/home/HomePage.h"
#include "screens/home/LoginPage.h"
#include "screens/home/StartPage.h"
#include "ui/FillScreen.h"
#include "ui/MyButton.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Pivot;
using engine::Sprite;
using PB = PageBuilder;

// Design units. The pages have no ground of their own: the frame's backdrop shows through.
constexpr float kTitleY = 270;
constexpr float kRoundRowY = -410;
constexpr float kRoundSide = 112;
// This is also above the frame's resource bar, whose panel has depth 20.
constexpr int kDialogDepth = 100;  // the reconnect panel covers the page like a dialog
// A failed sign-up must catch the eye on the white card; the palette has no warning colour.
const engine::Color kErrorRed = engine::Color::FromBytes(0xD9, 0x53, 0x4F);

// Animation can be any component with assignable index and duration fields. On the home page the
// indices run from 0 for the title to 5 for the shop button, down the page and then left to right.
template <class Animation>
void Animate(Node& element, int index, float duration = 0.25f) {
    auto& animation = element.AddComponent<Animation>();
    animation.index = index;
    animation.duration = duration;
}

// The game's name under its leaf, as the home, start and login pages show it.
void BuildTitle(Node& page) {
    // The frond leans right: drawn a little to the left, it looks centred over the name.
    Node& leaf = PB::SpriteNode(page, "leaf", "logo_leaf", -14, kTitleY + 150, 170, 170).GetNode();
    engine::Label& title = PB::Text(page, "title", "字林奇旅", 0, kTitleY, {.size = 104, .bold = true});
    title.effect = engine::LabelEffect::Shadow;
    title.effectColor = {0.04f, 0.12f, 0.17f, 0.6f};
    title.effectDistance = 4;
    engine::Label& tagline = PB::Text(page, "tagline", "一笔连字，寻找藏起的词语", 0, kTitleY - 96,
                                      {.size = 30, .color = palette::kMist});
    for (Node* element : {&leaf, &title.GetNode(), &tagline.GetNode()}) Animate<DropAnimation>(*element, 0);
}

// A button with its caption on its face, one depth above the face.
engine::Button& CaptionedButton(Node& parent, std::string name, std::string_view sprite, float x, float y,
                                float width, float height, std::string caption, const PB::TextLook& look) {
    // look.depth is the caption's depth and the face goes one below it, so a button on a card
    // needs the card's depth plus 2: the reconnect button passes 3 on a card at 1, which puts its
    // face at 2.
    engine::Button& button =
        PB::ButtonNode(parent, std::move(name), sprite, x, y, width, height, look.depth - 1);
    PB::Text(button.GetNode(), "label", std::move(caption), 0, 5, look);
    return button;
}

// A round button with its caption below it.
Node& RoundButton(Node& page, std::string name, std::string_view sprite, std::string caption, float x,
                  int index) {
    engine::Button& button =
        PB::ButtonNode(page, std::move(name), sprite, x, kRoundRowY, kRoundSide, kRoundSide);
    // This shows on the shop button, which HomePage disables on its first activation.
    button.disabledColor = {0.9f, 0.9f, 0.9f, 0.55f};  // faded, caption and all, rather than darkened
    // As a child of the button, the caption scales with it. Its y is -56 - 28 = -84 from the
    // button's centre, which is -494 on the page.
    PB::Text(button.GetNode(), "label", std::move(caption), 0, -kRoundSide / 2 - 28,
             {.size = 26, .color = palette::kMist});
    Animate<ScaleAnimation>(button.GetNode(), index);
    return button.GetNode();
}

// The daily board between the tagline and the play button, with the streak on it; the statistics at the
// top right, where the inner pages have the resource bar.
void BuildRecordButtons(Node& page, HomePage& home) {
    engine::Button& daily = PB::ButtonNode(page, "daily_btn", "toast", 0, 92, 400, 80, 0);
    PB::SpriteNode(daily.GetNode(), "icon", "icon_calendar", -150, 2, 52, 52, Sprite::Type::Simple, 1);
    PB::Text(daily.GetNode(), "label", "每日一题", -112, 2,
             {.size = 36, .color = palette::kWhite, .bold = true, .pivot = engine::Pivot::Left, .depth = 1});
    home.streak_txt = &PB::Text(
        daily.GetNode(), "streak_txt", "", 172, 2,
        {.size = 28, .color = palette::kGold, .bold = true, .pivot = engine::Pivot::Right, .depth = 1});
    home.daily_btn = &daily.GetNode();
    Animate<ScaleAnimation>(*home.daily_btn, 1);

    engine::Button& stats = PB::ButtonNode(page, "stats_btn", "btn_stats", 270, 548, 96, 96);
    PB::Text(stats.GetNode(), "label", "统计", 0, -72, {.size = 26, .color = palette::kMist});
    home.stats_btn = &stats.GetNode();
    Animate<DropAnimation>(*home.stats_btn, 0);
}

void BuildHomePage(Node& page) {
    page.AddComponent<MyPage>();
    auto& home = page.AddComponent<HomePage>();
    BuildTitle(page);

    home.play_btn = &CaptionedButton(page, "play_btn", "btn_primary", 0, -40, 460, 128, "开始游戏",
                                     {.size = 50, .bold = true, .depth = 1})
                         .GetNode();
    Animate<ScaleAnimation>(*home.play_btn, 1);
    home.challenge_btn =
        &CaptionedButton(page, "challenge_btn", "btn_secondary", 0, -196, 400, 104, "挑战模式",
                         {.size = 40, .color = palette::kDeepBlue, .bold = true, .depth = 1})
             .GetNode();
    Animate<ScaleAnimation>(*home.challenge_btn, 2);

    BuildRecordButtons(page, home);

    home.share_btn = &RoundButton(page, "share_btn", "btn_share", "分享", -190, 3);
    home.settings_btn = &RoundButton(page, "settings_btn", "btn_settings", "设置", 0, 4);
    auto& opensSettings = home.settings_btn->AddComponent<MyButton>();
    opensSettings.type = CmdType::PopUp;
    opensSettings.cmd = "SettingsPage";
    home.shop_btn = &RoundButton(page, "shop_btn", "home_btn_shop", "商店", 190, 5);
}

// "loading" and "reconnect" start hidden; the start page shows them as logging in goes.
void BuildStartPage(Node& page) {
    page.AddComponent<MyPage>();
    auto& start = page.AddComponent<StartPage>();
    BuildTitle(page);

    Node& loading = PB::Child(page, "loading", 0, -140);
    PB::AddSprite(loading, "toast", 300, 80, Sprite::Type::Sliced);
    PB::Text(loading, "label", "正在登录…", 0, 2, {.size = 32, .depth = 1});
    loading.SetActive(false);
    start.loading = &loading;

    Node& reconnect = PB::Child(page, "reconnect", 0, 0);
    reconnect.AddComponent<engine::Panel>().depth = kDialogDepth;
    auto& panel = reconnect.AddComponent<ReconnectPage>();
    Sprite& veil = PB::SpriteNode(reconnect, "veil", "white", 0, 0, 2000, 2000);
    veil.color = palette::kShade;
    veil.GetNode().AddComponent<engine::BoxCollider2D>().size = {2000, 2000, 0};
    veil.GetNode().AddComponent<FillScreen>();
    Node& card =
        PB::SpriteNode(reconnect, "card", "dialog", 0, 0, 560, 380, Sprite::Type::Sliced, 1).GetNode();
    PB::Text(card, "title", "网络连接失败", 0, 100,
             {.size = 40, .color = palette::kDeepBlue, .bold = true, .depth = 2});
    PB::Text(card, "info", "请检查网络后重新连接", 0, 30,
             {.size = 28, .color = palette::kSecondary, .depth = 2});
    panel.reconnect_btn = &CaptionedButton(card, "reconnect_btn", "btn_primary", 0, -92, 320, 96, "重新连接",
                                           {.size = 32, .bold = true, .depth = 3})
                               .GetNode();
    reconnect.SetActive(false);
    start.reconnect = &reconnect;
}

void BuildLoginPage(Node& page) {
    page.AddComponent<MyPage>();
    auto& login = page.AddComponent<LoginPage>();
    BuildTitle(page);

    Node& card = PB::SpriteNode(page, "card", "dialog", 0, -150, 600, 440, Sprite::Type::Sliced).GetNode();
    PB::Text(card, "prompt", "给自己起个名字", 0, 150,
             {.size = 38, .color = palette::kDeepBlue, .bold = true, .depth = 1});

    // The bar, the collider and the input sit on one node, so the whole 460 x 84 bar is the tap
    // area.
    Node& field = PB::Child(card, "username_txt", 0, 56);
    PB::AddSprite(field, "bar_bg", 460, 84, Sprite::Type::Sliced, 1).color = {1, 1, 1, 0.5f};
    field.AddComponent<engine::BoxCollider2D>().size = {460, 84, 0};
    // Pivoted left at -206 and 412 wide, the text ends at 206, which leaves 24 units free at each
    // end of the 460-wide bar.
    engine::Label& typed =
        PB::FittedText(field, "text", "", -206, 0, 412, 48,
                       {.size = 34, .color = palette::kDeepBlue, .pivot = Pivot::Left, .depth = 2});
    typed.alignment = engine::TextAlignment::Left;
    typed.overflow = engine::LabelOverflow::ClampContent;
    auto& input = field.AddComponent<engine::TextInput>();
    input.label = &typed;
    // Twelve full-width characters at size 34 take about 12 x 34 = 408 units and just fit the
    // 412-wide label, so a higher limit needs a smaller size or a wider field.
    input.characterLimit = 12;
    login.username_txt = &input;

    // The error and the progress line share the row above the button: one shows at a time.
    login.error_txt = &PB::Text(card, "error_txt", "注册失败，请稍后再试", 0, -32,
                                {.size = 28, .color = kErrorRed, .depth = 1});
    Node& loading =
        PB::Text(card, "loading", "正在注册…", 0, -32, {.size = 28, .color = palette::kTeal, .depth = 1})
            .GetNode();
    loading.SetActive(false);
    login.loading = &loading;
    login.ok_btn = &CaptionedButton(card, "ok_btn", "btn_primary", 0, -126, 300, 96, "确定",
                                    {.size = 34, .bold = true, .depth = 2})
                        .GetNode();
}

}  // namespace

void HomeTemplates::Register() {
    // The name is the key that TemplateLibrary::Load takes, so renaming a page also means changing
    // the code that asks for it.
    engine::TemplateLibrary::Register("HomePage", BuildHomePage);
    engine::TemplateLibrary::Register("StartPage", BuildStartPage);
    engine::TemplateLibrary::Register("LoginPage", BuildLoginPage);
}
