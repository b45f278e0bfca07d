/*
 * Fills two labels along two paths: Load pulls both totals from PlayerData on request, while
 * notifications push single numbers between enabling and disabling. Enabling does not call Load,
 * so a change posted while the bar is disabled stays off the labels until Load runs or a later
 * notification arrives.
 */
#include "screens/home/ResourceBar.h"

#include <string>

#include "base/NotificationCenter.h"
#include "content/PlayerData.h"

namespace {

void Show(const engine::Ref<engine::Label>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void ResourceBar::Load() {
    const PlayerData& player = Singleton<PlayerData>::Instance();
    Show(gold_num, player.Crystal());
    Show(star_num, player.StarNum());
}

void ResourceBar::OnEnable() {
    auto& center = Singleton<NotificationCenter>::Instance();
    center.AddListener(NotificationID::BAR_CRYSTAL_CHANGE, this, &ResourceBar::OnCrystalChange);
    center.AddListener(NotificationID::BAR_STAR_CHANGE, this, &ResourceBar::OnStarChange);
}

// Removes the same two pairs of ID and handler that OnEnable added; a pair added there needs its
// counterpart here.
void ResourceBar::OnDisable() {
    auto& center = Singleton<NotificationCenter>::Instance();
    center.RemoveListener(NotificationID::BAR_CRYSTAL_CHANGE, this, &ResourceBar::OnCrystalChange);
    center.RemoveListener(NotificationID::BAR_STAR_CHANGE, this, &ResourceBar::OnStarChange);
}

void ResourceBar::OnCrystalChange(Notification& note) {
    Show(gold_num, note.GetInfo(0).AsInt());
}

void ResourceBar::OnStarChange(Notification& note) {
    Show(star_num, note.GetInfo(0).AsInt());
}
