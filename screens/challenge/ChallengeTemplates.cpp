#include "screens/challenge/ChallengeTemplates.h"

#include <string>
#include <utility>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "screens/challenge/ChallengeLevelView.h"
#include "screens/challenge/ChallengeView.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Sprite;
using PB = PageBuilder;

constexpr float kRowHeight = ChallengeCategoryCell::CELL_HEIGHT;
static_assert(ChallengeLevelCell::CELL_HEIGHT == kRowHeight, "both lists share one window");

// Design units; the header zone above y = 520 belongs to the frame's logo and resource bar.
// The scroll view rests at this local y, which the category list's pull bounds (330 and 390) are
// written for: a pull of 30 units past either end. A holder node puts that window where the page wants it.
constexpr float kScrollRestY = 360;
constexpr float kWindowTop = 330;  // page y of the list window's upper edge
constexpr float kWindowWidth = 680;
constexpr int kListDepth = 5;
constexpr float kCategoryWindowHeight = ChallengeView::kRowsInWindow * kRowHeight;
// The size list is not pulled: its window reaches down to the bottom edge, a sliver of a ninth row
// showing that there is more.
constexpr float kSizeWindowBottom = -630;
constexpr float kSizeWindowHeight = kWindowTop - kSizeWindowBottom;
constexpr float kHintY = kWindowTop - kCategoryWindowHeight - 60;

constexpr float kRowWidth = 640;
constexpr float kCardHeight = 104;  // the rest of the row's height is the gap to the next one
constexpr float kIconX = -256, kIconSize = 72;
constexpr float kTextX = -204;  // left edge of a row's text
constexpr float kArrowX = 284;
constexpr float kMarkerGap = 34;  // from a row's edge to the centre of its pull marker

template <class Animation>
void Animate(Node& element, int index, float duration = 0.25f) {
    auto& animation = element.AddComponent<Animation>();
    animation.index = index;
    animation.duration = duration;
}

// The clipped, scrolling window, `height` tall; rows are its children, the first one the cell template.
engine::ScrollView& List(Node& page, float height) {
    Node& holder = PB::Child(page, "list", 0, kWindowTop - kScrollRestY - kRowHeight / 2);
    Node& view = PB::Child(holder, "scrollview", 0, kScrollRestY);
    auto& panel = view.AddComponent<engine::Panel>();
    panel.depth = kListDepth;
    panel.clipping = engine::Panel::Clipping::Clip;
    panel.baseClipRegion = {0, kRowHeight / 2 - height / 2, kWindowWidth, height};
    Animate<ContainerAnimation>(view, 1);
    return view.AddComponent<engine::ScrollView>();
}

// A row: a plain widget of the full row height (what the list measures and the pull bounds count), its
// touch area, and its visible part, "body", with a card that dims when pressed. The body scales in and
// out with the page while the row's own extent stays, so a list rebuilt before it plays in is measured
// at its true size.
struct RowNodes {
    Node& row;
    Node& body;
};
RowNodes Row(Node& view, std::string name) {
    Node& row = PB::Child(view, std::move(name), 0, 0);
    auto& extent = row.AddComponent<engine::Widget>();
    extent.width = kRowWidth;
    extent.height = kRowHeight;
    row.AddComponent<engine::BoxCollider2D>().size = {kRowWidth, kRowHeight, 0};
    Node& body = PB::Child(row, "body", 0, 0);
    Sprite& card =
        PB::SpriteNode(body, "bg", "panel_dark", 0, 0, kRowWidth, kCardHeight, Sprite::Type::Sliced);
    row.AddComponent<engine::Button>().tweenTarget = &card.GetNode();
    Sprite& arrow =
        PB::SpriteNode(body, "arrow", "challenge_arrow", kArrowX, 0, 24, 40, Sprite::Type::Simple, 1);
    arrow.color = palette::kMist;
    // On the row, where the list's ContainerAnimation numbers it while in its window; left out until then.
    auto& animation = row.AddComponent<ScaleAnimation>();
    animation.tweenTarget = &body;
    animation.index = -1;
    animation.duration = 0.2f;
    return {row, body};
}

engine::Label& RowText(Node& body, float width, float size) {
    engine::Label& label = PB::FittedText(
        body, "label", "", kTextX, 0, width, 64,
        {.size = size, .color = palette::kWhite, .bold = true, .pivot = engine::Pivot::Left, .depth = 2});
    label.alignment = engine::TextAlignment::Left;
    return label;
}

engine::Label& PullMarker(Node& row, std::string name, std::string text, float y) {
    engine::Label& marker =
        PB::Text(row, std::move(name), std::move(text), 0, y, {.size = 26, .color = palette::kMist});
    marker.GetNode().SetActive(false);
    return marker;
}

ChallengeCategoryCell& CategoryCell(Node& view) {
    auto [row, body] = Row(view, "ChallengeCategoryCell");
    auto& cell = row.AddComponent<ChallengeCategoryCell>();
    cell.icon = &PB::SpriteNode(body, "icon", "challenge_icon_leaf", kIconX, 0, kIconSize, kIconSize,
                                Sprite::Type::Simple, 1);
    // Category names run to eight characters and more: they shrink to fit before the arrow.
    cell.label = &RowText(body, kArrowX - 30 - kTextX, 36);
    cell.refresh_up = &PullMarker(row, "refresh_up", "下拉换一批", kRowHeight / 2 + kMarkerGap);
    cell.refresh_down = &PullMarker(row, "refresh_down", "上拉换一批", -kRowHeight / 2 - kMarkerGap);
    return cell;
}

ChallengeLevelCell& LevelCell(Node& view) {
    auto [row, body] = Row(view, "ChallengeLevelCell");
    auto& cell = row.AddComponent<ChallengeLevelCell>();
    cell.icon = &PB::SpriteNode(body, "icon", "challenge_board_2x2", kIconX, 0, kIconSize, kIconSize,
                                Sprite::Type::Simple, 1);
    cell.label = &RowText(body, 240, 40);
    cell.lbl_cells =
        &PB::Text(body, "lbl_cells", "", kArrowX - 36, 0,
                  {.size = 28, .color = palette::kMist, .pivot = engine::Pivot::Right, .depth = 2});
    return cell;
}

void BuildChallengeView(Node& page) {
    page.AddComponent<MyPage>();
    auto& view = page.AddComponent<ChallengeView>();
    view.btn_back = &PageHeader::BackButton(page);
    PageHeader::Heading(page, "挑战模式", "选一个分类，挑战十二种棋盘");
    view.scrollView = &List(page, kCategoryWindowHeight);
    view.cell = &CategoryCell(view.scrollView->GetNode());
    engine::Label& hint = PB::Text(page, "lbl_hint", "列表拉过顶端或底部再松手，换一批分类", 0, kHintY,
                                   {.size = 24, .color = palette::kMist});
    Animate<DropAnimation>(hint.GetNode(), 1);
}

void BuildChallengeLevelView(Node& page) {
    page.AddComponent<MyPage>();
    auto& view = page.AddComponent<ChallengeLevelView>();
    view.btn_back = &PageHeader::BackButton(page);
    view.lbl_title = &PageHeader::Heading(page, "", "选择棋盘大小").title;
    view.scrollView = &List(page, kSizeWindowHeight);
    view.cell = &LevelCell(view.scrollView->GetNode());
    view.lbl_empty =
        &PB::FittedText(page, "lbl_empty", "这个分类的词语太少，还拼不出一块棋盘", 0,
                        kWindowTop - 2 * kRowHeight, 560, 120, {.size = 30, .color = palette::kMist});
    Animate<DropAnimation>(view.lbl_empty->GetNode(), 1);
    view.lbl_empty->GetNode().SetActive(false);
}

}  // namespace

void ChallengeTemplates::Register() {
    engine::TemplateLibrary::Register("ChallengeView", BuildChallengeView);
    engine::TemplateLibrary::Register("ChallengeLevelView", BuildChallengeLevelView);
}
