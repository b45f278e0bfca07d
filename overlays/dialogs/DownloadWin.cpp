/*
 * Shows a download's progress as a percentage and a bar, fed by notifications. The page listens
 * only while enabled: OnEnable and OnDisable add and remove the same handler. A fraction within
 * range goes on to ShowProgress, which OnEnter also calls to start from zero.
 */
#include "overlays/dialogs/DownloadWin.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace {

// The fill's rounded ends: narrower than this, the sliced sprite would fold over itself.
constexpr float kFillMinWidth = 32;

}  // namespace

void DownloadWin::OnEnable() {
    NotificationCenter::Instance().AddListener(NotificationID::UPGRADE_DOWNLOAD_PERCENT, this,
                                               &DownloadWin::OnDownloadPercent);
}

void DownloadWin::OnDisable() {
    NotificationCenter::Instance().RemoveListener(NotificationID::UPGRADE_DOWNLOAD_PERCENT, this,
                                                  &DownloadWin::OnDownloadPercent);
}

void DownloadWin::OnDownloadPercent(Notification& note) {
    const float fraction = note.GetInfo(0).AsFloat();
    // A transfer that does not know its size yet reports 0/0.
    if (!(fraction >= 0 && fraction <= 1)) {
        // NaN fails both comparisons, so the negated test catches it too; the progress shown
        // before stays.
        engine::Log::Warning("DownloadWin: download fraction {} is not between 0 and 1; not shown", fraction);
        return;
    }
    ShowProgress(fraction);
}

void DownloadWin::OnEnter() {
    if (!percentLabel)
        engine::Log::Error("DownloadWin: page \"{}\" has no \"percentLabel\"; progress is not shown",
                           GetNode().Name());
    // Still worth calling without a label, since the bar is updated separately.
    ShowProgress(0);
}

void DownloadWin::ShowProgress(float fraction) {
    if (percentLabel) percentLabel->SetText(fmt::format("{:.2f}%", fraction * 100));
    if (bar_fill) {
        // Hidden at exactly 0, where the minimum width would otherwise show a stub of progress.
        bar_fill->SetEnabled(fraction > 0);
        bar_fill->width = std::max(kFillMinWidth, fraction * kBarWidth);
    }
}
