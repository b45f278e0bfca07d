/*
 * Registers five page templates and opens the first, so that page switches and pop-ups can be
 * tried by hand or by script. Three are full pages with a title and a column of buttons, whose
 * elements carry animations; two are cards that come over the current page. A button holds a
 * command type and the name of the page it leads to, and those names must match the registered
 * ones. Registration comes before the root page is switched to "Home".
 */
#include "app/demo/PageDemo.h"

#include "app/demo/DemoParts.h"
#include "screens/scene/GameScene.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/MyButton.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Sprite;

using demo::AddSprite;
using demo::Child;
using demo::kDeepBlue;
using demo::kMist;
using demo::kTeal;
using demo::kWhite;

// The step runs from centre to centre, so buttons 96 high at a step of 130 leave gaps of 34.
constexpr float kButtonWidth = 440, kButtonHeight = 96, kButtonStep = 130;

enum class Motion { Slide, Scale, Fold, Drop };

// One button's caption, its command and the target page's name; the commands that go back or close
// a page carry an empty address.
struct ButtonPlan {
    const char* text;
    CmdType type;
    const char* address;
};

// Font, colour and overflow are set before the text. The label is centred on x = 0 of its parent.
engine::Label& Text(Node& parent, std::string name, std::string text, float y, float size, Color color) {
    auto& label = Child(parent, std::move(name), 0, y).AddComponent<engine::Label>();
    label.fontSize = size;
    label.color = color;
    label.bold = true;
    label.overflow = engine::LabelOverflow::ResizeFreely;
    label.SetText(std::move(text));
    return label;
}

// How an element leaves and arrives in an animated switch; `index` orders it among the page's elements.
void Animate(Node& element, Motion motion, int index) {
    BaseAnimation* animation = nullptr;
    switch (motion) {
        case Motion::Slide: {
            // The slide needs the element's resting place, read from its current position, so the
            // node must be placed before Animate is called.
            auto& slide = element.AddComponent<SlideAnimation>();
            slide.noAnchorPosition = {element.LocalPosition().x, element.LocalPosition().y};
            animation = &slide;
            break;
        }
        case Motion::Scale: animation = &element.AddComponent<ScaleAnimation>(); break;
        case Motion::Fold: animation = &element.AddComponent<CrushHAnimation>(); break;
        case Motion::Drop: animation = &element.AddComponent<DropAnimation>(); break;
    }
    // Each Motion has a case that sets the pointer. A new value needs its own case, or this line
    // would follow a null pointer.
    animation->index = index;
    animation->duration = 0.25f;
}

// A column of buttons below a title; element i plays the i-th motion, in index order.
void BuildPage(Node& page, std::string title, std::string_view background,
               const std::vector<ButtonPlan>& buttons) {
    page.AddComponent<MyPage>();
    AddSprite(page, background, 720, 1280, Sprite::Type::Simple);
    Animate(Text(page, "Title", std::move(title), 420, 56, kWhite).GetNode(), Motion::Drop, 0);
    constexpr Motion motions[] = {Motion::Slide, Motion::Scale, Motion::Fold, Motion::Drop};
    // Four buttons land at 220, 90, -40 and -170, below the title at 420.
    float y = 220;
    for (std::size_t i = 0; i < buttons.size(); ++i, y -= kButtonStep) {
        const ButtonPlan& plan = buttons[i];
        Node& node = Child(page, "Button", 0, y);
        AddSprite(node, "btn_primary", kButtonWidth, kButtonHeight, Sprite::Type::Sliced);
        // The touch area has the same size as the sprite, so the two must be changed together.
        node.AddComponent<engine::BoxCollider2D>().size = {kButtonWidth, kButtonHeight, 0};
        auto& button = node.AddComponent<MyButton>();
        button.type = plan.type;
        button.cmd = plan.address;
        Text(node, "Label", plan.text, 6, 32, kWhite);
        // The title has index 0, so buttons start at 1. The motions repeat after four: a fifth
        // button would slide again, with index 5.
        Animate(node, motions[i % 4], static_cast<int>(i) + 1);
    }
}

// A card in the middle of the screen, for the pages that come over the current one.
void BuildCard(Node& page, std::string title, const ButtonPlan& close, float y) {
    page.AddComponent<MyPage>();
    Node& card = Child(page, "Card", 0, y);
    AddSprite(card, "panel", 560, 360, Sprite::Type::Sliced);
    Text(card, "Title", std::move(title), 100, 40, kDeepBlue);
    Text(card, "Hint", "关闭后回到下面的页面", 30, 26, kTeal);
    // Measured from the card's centre: the card reaches down to -180 and the button, 88 high, from
    // -46 to -134.
    Node& node = Child(card, "Button", 0, -90);
    AddSprite(node, "btn_primary", 320, 88, Sprite::Type::Sliced);
    node.AddComponent<engine::BoxCollider2D>().size = {320, 88, 0};
    auto& button = node.AddComponent<MyButton>();
    button.type = close.type;
    button.cmd = close.address;
    Text(node, "Label", close.text, 6, 30, kWhite);
}

// The lambdas capture nothing, so they stay valid for as long as the library keeps them. The pages
// link to each other by name, and the order of registration does not matter to those links.
void RegisterPages() {
    engine::TemplateLibrary::Register("Home", [](Node& page) {
        BuildPage(page, "首页", "bg_home",
                  {{"右滑切换到关卡", CmdType::SwitchTo, "Levels"},
                   {"动画切换到商店", CmdType::SwitchToAnimate, "Shop"},
                   {"缩放弹出设置", CmdType::PopUp, "Settings"},
                   {"下滑拉出公告", CmdType::SlideIn, "Notice"}});
    });
    engine::TemplateLibrary::Register("Levels", [](Node& page) {
        BuildPage(page, "关卡", "bg_home",
                  {{"右滑返回", CmdType::SwitchBack, ""},
                   {"动画切换到商店", CmdType::SwitchToAnimate, "Shop"},
                   {"直接显示设置", CmdType::ShowUp, "Settings"}});
    });
    engine::TemplateLibrary::Register("Shop", [](Node& page) {
        BuildPage(page, "商店", "bg_home",
                  {{"动画返回", CmdType::SwitchBackAnimate, ""},
                   {"右滑切换到首页", CmdType::SwitchTo, "Home"},
                   {"缩放弹出设置", CmdType::PopUp, "Settings"},
                   {"下滑拉出公告", CmdType::SlideIn, "Notice"}});
    });
    engine::TemplateLibrary::Register("Settings", [](Node& page) {
        BuildCard(page, "设置", {"缩放关闭", CmdType::PopDown, ""}, 0);
    });
    engine::TemplateLibrary::Register("Notice", [](Node& page) {
        // The 360-high card centred at -380 covers -560 to -200, in the lower half of a page that
        // ends at -640.
        BuildCard(page, "公告", {"下滑收起", CmdType::SlideOut, ""}, -380);
    });
}

}  // namespace

void BuildPageDemo(Node& uiRoot) {
    RegisterPages();
    GameScene::BuildPages(uiRoot).SwitchTo("Home");
}
