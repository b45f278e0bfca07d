/*
 * Fills the about page as it is shown. The name and version are set on each enabling, while the
 * licence is split into paragraphs and built into labels only on the first, as those labels stay
 * below the scroll view's node. Each label's measured height decides where the next one starts, so
 * the paragraphs are laid out strictly from top to bottom.
 */
#include "overlays/dialogs/AboutPage.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Node.h"
#include "services/MobileNative.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"
#include "ui/Themed.h"

namespace {

constexpr float kParagraphGap = 14;

// The text's paragraphs (blank lines or rules of "=" between them), each one line: the file is wrapped
// for reading in a terminal, the label wraps it to its own width.
std::vector<std::string> Paragraphs(std::string_view text) {
    std::vector<std::string> paragraphs;
    std::string current;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline the rest of the text was the last line, and end + 1 would wrap to 0
        // and loop for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A file with CRLF line ends would otherwise have no blank lines, as each would still hold
        // its '\r'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(' ');
        // A line of spaces counts as blank. "====" is a rule, but " ====" is text, since the
        // second search stops at the space.
        if (first == std::string_view::npos || line.find_first_not_of('=') == std::string_view::npos) {
            // Several separators in a row add no empty paragraphs.
            if (!current.empty()) paragraphs.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (!current.empty()) current += ' ';
        current += line.substr(first);
    }
    // The last paragraph may have no separator after it.
    if (!current.empty()) paragraphs.push_back(std::move(current));
    return paragraphs;
}

}  // namespace

void AboutPage::Awake() {
    if (btn_close)
        btn_close->onClick.Add([] { MyPage::RootCmd(CmdType::PopDown, ""); });
    else
        engine::Log::Error("AboutPage: page \"{}\" has no \"btn_close\" button", GetNode().Name());
}

void AboutPage::OnEnable() {
    if (name_txt) name_txt->SetText(MobileNative::appName());
    if (version_txt) version_txt->SetText(fmt::format("版本 {}", MobileNative::appVersion()));
    if (!filled_) FillLicence();
    // Comes after the filling, so each showing starts from the top with the labels in place.
    if (scroll) scroll->ResetPosition();
}

void AboutPage::FillLicence() {
    // Set before the checks, so a missing node or asset is logged once and not tried again on each
    // showing.
    filled_ = true;
    if (!scroll) {
        engine::Log::Error("AboutPage: page \"{}\" has no scrolled \"licence\"", GetNode().Name());
        return;
    }
    const std::optional<std::string> text = engine::Resources::LoadText(kLicenceAsset);
    if (!text) {
        engine::Log::Error("{}: the licence text is missing; the about page shows none", kLicenceAsset);
        return;
    }
    float y = 0;
    for (std::string& paragraph : Paragraphs(*text)) {
        engine::Node& node = PageBuilder::Child(scroll->GetNode(), "Paragraph", -kParagraphWidth / 2, y);
        auto& label = node.AddComponent<engine::Label>();
        label.pivot = engine::Pivot::TopLeft;
        label.alignment = engine::TextAlignment::Left;
        label.overflow = engine::LabelOverflow::ResizeHeight;
        label.width = kParagraphWidth;
        label.fontSize = 20;
        label.spacingY = 4;
        label.color = palette::kDeepBlue;
        Themed::ForLabel(label);
        // Set last, once width, font and spacing are known, because the label's resulting height
        // is read below.
        label.SetText(std::move(paragraph));
        // Presses anywhere on the text drag the scroll view.
        auto& area = node.AddComponent<engine::BoxCollider2D>();
        // The areas meet without a gap. With a height of 48, the area is 62 high around -24, from
        // 7 down to -55; the next label starts 62 lower, so its area begins at -62 + 7 = -55.
        area.size = {kParagraphWidth, label.height + kParagraphGap, 0};
        area.center = {kParagraphWidth / 2, -label.height / 2, 0};
        y -= label.height + kParagraphGap;
    }
}
