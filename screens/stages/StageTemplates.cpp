/*
 * Builds the node trees of the stage page and the level page in code and registers one builder for
 * each with the template library. Both builders work in the same order: the header, the clipped
 * list, then a single template cell below the list. Each part's address goes into the page's view
 * component, which works with the parts from then on. No real cells are made here, since how many
 * there are depends on the catalogue.
 */
#include "screens/stages/StageTemplates.h"

#include <string>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Panel.h"
#include "screens/stages/LevelView.h"
#include "screens/stages/StageCellTemplate.h"
#include "screens/stages/StageView.h"
#include "ui/BackKey.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Sprite;
using PB = PageBuilder;

// Design units. The header zone ends at y = 520; the title sits under it and the list under the title,
// reaching down to the bottom edge.
constexpr float kBackX = -300, kBackY = 580;
constexpr float kTitleY = 468;
constexpr float kListTop = 430, kListBottom = -630;
constexpr float kListWidth = 680;
constexpr int kListDepth = 5;
// A row is 108 tall while SubLevelCell::CELL_HEIGHT is 120, so rows placed that far apart keep a
// gap of 12 units.
constexpr float kLevelRowWidth = 560, kLevelRowHeight = 108;
constexpr float kAnimationSeconds = 0.25f;

// The index sets the element's turn: the header parts use 0, the list and its level rows 1.
template <class Animation>
void Animate(Node& element, int index) {
    auto& animation = element.AddComponent<Animation>();
    animation.index = index;
    animation.duration = kAnimationSeconds;
}

// The page node with its component, the back button (pressed by the back key too) and the title.
struct PageHeader {
    engine::Button& back;
    engine::Label& title;
};
PageHeader Header(Node& page, std::string title) {
    page.AddComponent<MyPage>();
    engine::Button& back = PB::ButtonNode(page, "btn_back", "btn_back", kBackX, kBackY, 92, 92);
    Animate<DropAnimation>(back.GetNode(), 0);
    // The back key is given the button's node, not the Button component.
    page.AddComponent<BackKey>().button = &back.GetNode();
    engine::Label& label = PB::FittedText(page, "lbl_title", std::move(title), 0, kTitleY, 480, 64,
                                          {.size = 44, .color = palette::kWhite, .bold = true});
    Animate<DropAnimation>(label.GetNode(), 0);
    return {back, label};
}

// The clipping list: its rows come in one after another, after the header.
engine::ScrollView& List(Node& page) {
    Node& node = PB::Child(page, "scrollview", 0, 0);
    auto& panel = node.AddComponent<engine::Panel>();
    panel.depth = kListDepth;
    panel.clipping = engine::Panel::Clipping::Clip;
    // The region is a centre and a size: from 430 down to -630 the centre lies at y = -100 and the
    // height is 1060.
    panel.baseClipRegion = {0, (kListTop + kListBottom) / 2, kListWidth, kListTop - kListBottom};
    Animate<ContainerAnimation>(node, 1);
    return node.AddComponent<engine::ScrollView>();
}

void BuildStageView(Node& page) {
    PageHeader header = Header(page, "选择关卡");
    auto& view = page.AddComponent<StageView>();
    view.btn_back = &header.back;

    engine::ScrollView& scroll = List(page);
    view.scrollview = &scroll;
    // Before the cards, so that they are hit first and the area only takes what falls between them.
    Node& drag = PB::Child(scroll.GetNode(), "grag_view", 0, 0);
    auto& content = drag.AddComponent<engine::Widget>();
    // With the pivot at the top the widget grows downwards from the list's origin, the way the
    // cards are stacked.
    content.pivot = engine::Pivot::Top;
    content.width = kListWidth;
    content.height = 0;
    // The height stays 0 until StageView::SetContentHeight knows the sum of the cards. It also
    // moves the centre to half of that below the origin, so 600 units of cards give a centre of
    // -300.
    drag.AddComponent<engine::BoxCollider2D>().size = {kListWidth, 0, 0};
    view.grag_view = &content;
    // StageView::Awake makes its cell container from this card; without it the page logs an error
    // and its list stays empty.
    view.tempStageCell = &StageCellTemplate::Build(scroll.GetNode());
}

SubLevelCell& BuildLevelRow(Node& list) {
    Node& node = PB::Child(list, "SubLevelCell", 0, 0);
    auto& cell = node.AddComponent<SubLevelCell>();
    Animate<CrushHAnimation>(node, 1);
    cell.btn_self =
        &PB::ButtonNode(node, "btn_self", "cell_stage", 0, 0, kLevelRowWidth, kLevelRowHeight).GetNode();
    // The row is centred on its node, so its left edge is at -280 and the title starts at -236,
    // growing to the right from its left pivot.
    const float left = -kLevelRowWidth / 2;
    cell.lbl_title = &PB::Text(
        node, "lbl_title", "", left + 44, 4,
        {.size = 34, .color = palette::kDeepBlue, .bold = true, .pivot = engine::Pivot::Left, .depth = 1});
    cell.spr_progress = &PB::SpriteNode(node, "spr_progress", "icon-progress", -left - 56, 4, 52, 52,
                                        Sprite::Type::Simple, 1);
    return cell;
}

void BuildLevelView(Node& page) {
    PageHeader header = Header(page, "");
    auto& view = page.AddComponent<LevelView>();
    view.btn_back = &header.back;
    // The title is built empty and handed to the view, because it is not the same for every
    // opening of the page.
    view.lbl_title = &header.title;
    engine::ScrollView& scroll = List(page);
    view.scrollview = &scroll;
    view.tempSubLevelCell = &BuildLevelRow(scroll.GetNode());
}

}  // namespace

void StageTemplates::Register() {
    engine::TemplateLibrary::Register("StageView", BuildStageView);
    engine::TemplateLibrary::Register("LevelView", BuildLevelView);
}
