/*
 * Adds the shared top part of a list page: a back button, a title and a subtitle, built with
 * PageBuilder. Each gets a DropAnimation through DropFirst, so they move together as one group.
 */
#include "ui/PageHeader.h"

#include <utility>

#include "ui/BackKey.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {
constexpr float kBackX = -300, kBackY = 580, kBackSize = 92;
// The title's box is 64 high and centred on 446, so it spans 414 to 478, above the subtitle's
// centre at 392.
constexpr float kTitleY = 446, kSubtitleY = 392;

void DropFirst(engine::Node& element) {
    auto& animation = element.AddComponent<DropAnimation>();
    // Index 0 is shared by the elements given this animation. The duration replaces the default of
    // 0.1 seconds.
    animation.index = 0;
    animation.duration = 0.25f;
}
}  // namespace

engine::Button& PageHeader::BackButton(engine::Node& page) {
    engine::Button& button =
        PageBuilder::ButtonNode(page, "btn_back", "btn_back", kBackX, kBackY, kBackSize, kBackSize);
    DropFirst(button.GetNode());
    // The key handler sits on the page but refers to the button's node, so the button has to be
    // built first.
    page.AddComponent<BackKey>().button = &button.GetNode();
    return button;
}

PageHeader PageHeader::Heading(engine::Node& page, std::string title, std::string subtitle) {
    engine::Label& label = PageBuilder::FittedText(page, "lbl_title", std::move(title), 0, kTitleY, 600, 64,
                                                   {.size = 46, .color = palette::kWhite, .bold = true});
    DropFirst(label.GetNode());
    engine::Label& line = PageBuilder::Text(page, "lbl_subtitle", std::move(subtitle), 0, kSubtitleY,
                                            {.size = 26, .color = palette::kMist});
    DropFirst(line.GetNode());
    // The result holds references to labels living on the page's nodes; do not use it after those
    // nodes are gone.
    return {label, line};
}
