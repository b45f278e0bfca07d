#pragma once
// DownloadWin: the window that shows how far the upgrade download has got.

#include "base/Notification.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The page "DownloadWin" (template in DialogTemplates), popped up with "DownloadWin/OnEnter". While it is
// enabled it follows UPGRADE_DOWNLOAD_PERCENT: `percentLabel` reads the fraction as a percentage with two
// decimals ("12.34%") and `bar_fill` grows across the bar. A fraction that is not a number from 0 to 1 is
// logged and not shown.
class DownloadWin : public engine::Component {
public:
    static constexpr float kBarWidth = 440;  // the bar's width, which the fill spans at 100%

    engine::Ref<engine::Label> percentLabel;
    engine::Ref<engine::Sprite> bar_fill;  // pivot on its left end

    DownloadWin() { HandleMessage<&DownloadWin::OnEnter>("OnEnter"); }
    DownloadWin(const DownloadWin&) = default;

    // Page message: a download starting from nothing.
    void OnEnter();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDownloadPercent(Notification& note);
    void ShowProgress(float fraction);
};
