/*
 * Shows one category in a list row and reports a click on it. Init and Change both reach Show,
 * which sets the category, label text and icon together; Change delays that until its fade-out has
 * finished. A click stores the category in ChallengeData before it sends the refresh command,
 * because the size list reads it from there.
 */
#include "screens/challenge/ChallengeCategoryCell.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "content/ChallengeData.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenColor.h"
#include "engine/ui/Button.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"
#include "ui/Palette.h"

namespace {

constexpr float kFadeOutSeconds = 0.1f;
constexpr float kFadeInSeconds = 0.2f;
// White like the label, so the fade changes only its alpha.
const engine::Color kTransparentWhite{1, 1, 1, 0};

constexpr std::array<std::string_view, 4> kIcons = {"challenge_icon_leaf", "challenge_icon_book",
                                                    "challenge_icon_flower", "challenge_icon_peak"};

// The same category always wears the same icon, wherever it is listed.
std::string_view IconFor(std::string_view category) {
    std::uint32_t hash = 2166136261u;  // FNV-1a over the UTF-8 bytes
    // The cast keeps bytes above 127 positive where char is signed; sign extension would give such
    // names a different hash on different platforms.
    for (const char byte : category) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    // Reordering or resizing kIcons changes which icon a category gets.
    return kIcons[hash % kIcons.size()];
}

}  // namespace

void ChallengeCategoryCell::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add([this] { OnClick(); });
    else
        engine::Log::Error("ChallengeCategoryCell: row \"{}\" has no Button; it cannot be chosen",
                           GetNode().Name());
}

void ChallengeCategoryCell::Init(const std::string& shown) {
    if (label) {
        // A fade left from Change would otherwise go on recolouring the fresh row.
        MyExtension::StopTween(label->GetNode());
        label->color = palette::kWhite;
    }
    for (engine::Label* marker : {refresh_up.Get(), refresh_down.Get()})
        if (marker) marker->GetNode().SetActive(false);
    Show(shown);
}

void ChallengeCategoryCell::Change(const std::string& next) {
    if (!label) {
        Show(next);
        return;
    }
    engine::TweenColor::Begin(label->GetNode(), kFadeOutSeconds, kTransparentWhite)
        .SetOnFinished([this, next] {
            Show(next);
            if (label) engine::TweenColor::Begin(label->GetNode(), kFadeInSeconds, palette::kWhite);
        });
}

void ChallengeCategoryCell::OnClick() {
    Singleton<ChallengeData>::Instance().SetGameCategory(category);
    MyPage::RootCmd(CmdType::SwitchToAnimate, "ChallengeLevelView/Refresh");
}

void ChallengeCategoryCell::Show(const std::string& shown) {
    category = shown;
    if (label) label->SetText(shown);
    if (icon) icon->spriteName = IconFor(shown);
}
