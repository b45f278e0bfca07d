/*
 * Builds the node trees of two pages in code and registers each builder under its page's name. A
 * builder puts MyPage and the page's own component on the node it is given, then creates the
 * visible parts below that node. The buttons and the labels whose text changes are stored in the
 * component's fields, and through those fields the component finds them later. Numbers start as
 * "0" and other changing texts empty, until the page component fills them.
 */
#include "screens/records/RecordsTemplates.h"

#include <string>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "screens/records/DailyPage.h"
#include "screens/records/StatsPage.h"
#include "ui/MyPage.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Pivot;
using engine::Sprite;
using PB = PageBuilder;

// Design units, as the other inner pages: the header zone above y = 520 belongs to the frame.
constexpr float kCardWidth = 640;

// The animation type appears in no parameter, so it cannot be deduced and callers have to name it,
// as in Animate<ScaleAnimation>(row, 1). Each call adds a component, so call it once per element.
template <class Animation>
void Animate(Node& element, int index, float duration = 0.25f) {
    auto& animation = element.AddComponent<Animation>();
    animation.index = index;
    animation.duration = duration;
}

// One statistic: its name on the left of a dark card, its value in gold on the right.
engine::Label& StatRow(Node& page, std::string name, std::string caption, float y, int index) {
    constexpr float kHeight = 96, kInset = 36;
    Node& row =
        PB::SpriteNode(page, std::move(name), "panel_dark", 0, y, kCardWidth, kHeight, Sprite::Type::Sliced)
            .GetNode();
    // The caption starts at x = -320 + 36 = -284 and the value below ends at +284. Their left and
    // right pivots make longer texts grow towards the middle, not over the card's edge.
    PB::Text(row, "caption", std::move(caption), -kCardWidth / 2 + kInset, 0,
             {.size = 32, .color = palette::kWhite, .bold = true, .pivot = Pivot::Left, .depth = 1});
    engine::Label& value =
        PB::Text(row, "value", "0", kCardWidth / 2 - kInset, 0,
                 {.size = 34, .color = palette::kGold, .bold = true, .pivot = Pivot::Right, .depth = 1});
    Animate<ScaleAnimation>(row, index);
    // Only the value label goes back to the caller; the caption stays as built.
    return value;
}

void BuildStatsPage(Node& page) {
    page.AddComponent<MyPage>();
    auto& stats = page.AddComponent<StatsPage>();
    stats.btn_back = &PageHeader::BackButton(page);
    PageHeader::Heading(page, "我的统计", "每一步都记着");
    // The six rows sit at y = 300, 188, 76, -36, -148 and -260. With rows 96 high, a step of 112
    // leaves 16 units between them, so change kStep together with StatRow's kHeight.
    constexpr float kTop = 300, kStep = 112;
    stats.levels_num = &StatRow(page, "levels", "完成关卡", kTop, 1);
    stats.words_num = &StatRow(page, "words", "找到词语", kTop - kStep, 1);
    stats.hints_num = &StatRow(page, "hints", "使用提示", kTop - 2 * kStep, 2);
    stats.challenge_num = &StatRow(page, "challenge", "挑战棋盘", kTop - 3 * kStep, 2);
    stats.streak_num = &StatRow(page, "streak", "每日连续", kTop - 4 * kStep, 3);
    stats.time_num = &StatRow(page, "time", "游戏时长", kTop - 5 * kStep, 3);
}

void BuildDailyPage(Node& page) {
    page.AddComponent<MyPage>();
    auto& daily = page.AddComponent<DailyPage>();
    daily.btn_back = &PageHeader::BackButton(page);
    // The date has no label of its own: it takes the heading's subtitle, created empty here.
    daily.date_txt = &PageHeader::Heading(page, "每日一题", "").subtitle;

    Node& card =
        PB::SpriteNode(page, "card", "panel_dark", 0, 160, kCardWidth, 360, Sprite::Type::Sliced).GetNode();
    Animate<ScaleAnimation>(card, 1);
    PB::SpriteNode(card, "icon", "icon_calendar", 0, 104, 96, 96, Sprite::Type::Simple, 1);
    daily.board_txt = &PB::FittedText(card, "board_txt", "", 0, 10, kCardWidth - 60, 64,
                                      {.size = 44, .color = palette::kWhite, .bold = true, .depth = 1});
    daily.status_txt = &PB::Text(card, "status_txt", "", 0, -60,
                                 {.size = 30, .color = palette::kTeal, .bold = true, .depth = 1});
    PB::Text(card, "note", "每天一个新棋盘，人人相同", 0, -126,
             {.size = 26, .color = palette::kMist, .depth = 1});

    // A bare node without a sprite, so that one animation covers both streak labels. Their y
    // values are relative to it: 20 and -36 come out at -90 and -146 on the page.
    Node& streak = PB::Child(page, "streak", 0, -110);
    Animate<ScaleAnimation>(streak, 2);
    daily.streak_txt =
        &PB::Text(streak, "streak_txt", "", 0, 20, {.size = 48, .color = palette::kGold, .bold = true});
    daily.best_txt = &PB::Text(streak, "best_txt", "", 0, -36, {.size = 28, .color = palette::kMist});

    daily.btn_play = &PB::ButtonNode(page, "btn_play", "btn_primary", 0, -330, 420, 120);
    // A child of the button's node, so it shares the animation added to that node below.
    daily.play_label =
        &PB::Text(daily.btn_play->GetNode(), "label", "开始", 0, 5, {.size = 48, .bold = true, .depth = 1});
    Animate<ScaleAnimation>(daily.btn_play->GetNode(), 3);
}

}  // namespace

void RecordsTemplates::Register() {
    engine::TemplateLibrary::Register("StatsPage", BuildStatsPage);
    engine::TemplateLibrary::Register("DailyPage", BuildDailyPage);
}
