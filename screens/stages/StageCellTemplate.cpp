#include "screens/stages/StageCellTemplate.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "screens/stages/StageCell.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Sprite;
using PB = PageBuilder;

// Design units, from the card's top edge down.
constexpr float kCardWidth = 560;
constexpr float kTitleBarHeight = 72;
constexpr float kTitleY = -36;
// The line under the title bar, on the card's white: progress, big star or lock. Dark star marks and the
// bar's track read there, not on the coloured bar.
constexpr float kStatusY = -99;
constexpr float kTitleInset = 252;
// The bar sits a little left of centre so that the last mark, centred on the bar's end, stays on the card.
constexpr float kBarLeft = -266;
constexpr float kRowWidth = 520;
constexpr float kRowHeight = 104;
// Row i of `level_cells` is centred at LEVEL_CELL_START_OFFSET_Y + i × LEVEL_CELL_HEIGHT below this.
constexpr float kRowsY = -60;

// The press darkens the whole row; the veil is clear the rest of the time.
const engine::Color kPressVeil{0.04f, 0.16f, 0.24f, 0};

void BuildHeader(Node& card, StageCell& cell) {
    cell.spr_title_bg = &PB::SpriteNode(card, "spr_title_bg", "stage_title", 0, 0, kCardWidth,
                                        kTitleBarHeight, Sprite::Type::Sliced, 1);
    cell.spr_title_bg->pivot = engine::Pivot::Top;
    cell.lbl_title = &PB::Text(
        card, "lbl_title", "", -kTitleInset, kTitleY,
        {.size = 36, .color = palette::kWhite, .bold = true, .pivot = engine::Pivot::Left, .depth = 3});
    cell.lbl_grid = &PB::Text(
        card, "lbl_grid", "", kTitleInset, kTitleY,
        {.size = 28, .color = palette::kMist, .bold = true, .pivot = engine::Pivot::Right, .depth = 3});

    // The bar's node is its left end: the fill grows from there and the marks sit at 0 .. PROGRESS_WIDTH.
    const float barHeight = 20;
    cell.spr_progress_bar = &PB::SpriteNode(card, "spr_progress_bar", "bar_fill", kBarLeft, kStatusY, 0,
                                            barHeight, Sprite::Type::Sliced, 3);
    cell.spr_progress_bar->pivot = engine::Pivot::Left;
    Node& bar = cell.spr_progress_bar->GetNode();
    PB::SpriteNode(bar, "track", "stage_track", 0, 0, StageCell::PROGRESS_WIDTH, barHeight,
                   Sprite::Type::Sliced, 2)
        .pivot = engine::Pivot::Left;
    Node& marks = PB::Child(bar, "spr_stars", 0, 0);
    for (int i = 0; i < StageCellTemplate::kMaxGroups; ++i)
        cell.spr_stars.emplace_back(
            &PB::SpriteNode(marks, "star", "star_dark_s", 0, 0, 36, 36, Sprite::Type::Simple, 4));

    const PageBuilder::TextLook count{
        .size = 34, .color = palette::kDeepBlue, .bold = true, .pivot = engine::Pivot::Left, .depth = 3};
    cell.spr_big_star =
        &PB::SpriteNode(card, "spr_big_star", "icon_star", -20, kStatusY, 48, 48, Sprite::Type::Simple, 3);
    cell.lbl_star_num = &PB::Text(cell.spr_big_star->GetNode(), "lbl_star_num", "", 32, 0, count);

    cell.spr_lock =
        &PB::SpriteNode(card, "spr_lock", "icon_lock", -46, kStatusY, 42, 42, Sprite::Type::Simple, 3);
    Node& lock = cell.spr_lock->GetNode();
    PB::SpriteNode(lock, "star", "icon_star", 46, 0, 32, 32, Sprite::Type::Simple, 3);
    cell.lbl_unlock_star_num = &PB::Text(lock, "lbl_unlock_star_num", "", 68, 0, count);
}

LevelCell& BuildRow(Node& rows, int i) {
    Node& node = PB::Child(
        rows, "LevelCell", 0,
        static_cast<float>(-StageCell::LEVEL_CELL_START_OFFSET_Y - StageCell::LEVEL_CELL_HEIGHT * i));
    auto& row = node.AddComponent<LevelCell>();
    PB::AddSprite(node, "stage_row", kRowWidth, kRowHeight, Sprite::Type::Sliced, 1);

    const float left = -kRowWidth / 2;
    row.spr_progress =
        &PB::SpriteNode(node, "spr_progress", "icon-progress", left + 38, 2, 48, 48, Sprite::Type::Simple, 2);
    row.lbl_title = &PB::FittedText(
        node, "lbl_title", "", left + 76, 2, 230, 56,
        {.size = 32, .color = palette::kDeepBlue, .bold = true, .pivot = engine::Pivot::Left, .depth = 2});
    row.lbl_title->alignment = engine::TextAlignment::Left;
    row.lbl_grid =
        &PB::Text(node, "lbl_grid", "", 92, 2, {.size = 26, .color = palette::kSecondary, .depth = 2});
    row.lbl_percent = &PB::Text(
        node, "lbl_percent", "", 184, 2,
        {.size = 30, .color = palette::kDeepBlue, .bold = true, .pivot = engine::Pivot::Right, .depth = 2});
    PB::Text(
        row.lbl_percent->GetNode(), "unit", "%", 2, -2,
        {.size = 22, .color = palette::kSecondary, .bold = true, .pivot = engine::Pivot::Left, .depth = 2});

    // The button's own node carries no widget: its veil's alpha would hide the arrow below it.
    Node& press = PB::Child(node, "btn_self", 0, 0);
    press.AddComponent<engine::BoxCollider2D>().size = {kRowWidth, kRowHeight, 0};
    Sprite& veil = PB::SpriteNode(press, "veil", "stage_row_press", 0, 0, kRowWidth, kRowHeight,
                                  Sprite::Type::Sliced, 5);
    veil.color = kPressVeil;
    auto& button = press.AddComponent<engine::Button>();
    button.tweenTarget = &veil.GetNode();
    button.SetDefaultColor(kPressVeil);
    button.hover = {kPressVeil.r, kPressVeil.g, kPressVeil.b, 0.06f};
    button.pressed = {kPressVeil.r, kPressVeil.g, kPressVeil.b, 0.16f};
    PB::SpriteNode(press, "go", "stage_go", -left - 26, 2, 30, 30, Sprite::Type::Simple, 3);
    row.btn_self = &press;
    return row;
}

}  // namespace

StageCell& StageCellTemplate::Build(Node& list) {
    Node& card = PB::Child(list, "StageCell", 0, 0);
    auto& cell = card.AddComponent<StageCell>();
    cell.spr_card = &PB::SpriteNode(card, "spr_card", "stage_card", 0, 0, kCardWidth,
                                    StageCell::BASE_HEIGHT - StageCell::CARD_GAP, Sprite::Type::Sliced, 0);
    cell.spr_card->pivot = engine::Pivot::Top;
    BuildHeader(card, cell);
    Node& rows = PB::Child(card, "level_cells", 0, kRowsY);
    for (int i = 0; i < kMaxGroups; ++i) cell.level_cells.emplace_back(&BuildRow(rows, i));

    auto& arrival = card.AddComponent<CrushHAnimation>();
    arrival.index = 1;
    arrival.duration = 0.25f;
    return cell;
}
