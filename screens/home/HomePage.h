#pragma once
// HomePage: the home page: the ways into the two game modes, sharing, and the upgrade download's window.

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

// Its first activation readies the game once: the screen is kept awake, the frame rate set, the shop
// button switched off, the player data loaded, the ad mediation started and the caches warmed. The
// buttons (nodes with an engine::Button) are bound to the methods of the same name then. Last, the store
// page reader is given to the upgrade prompt and, when the build names a version server for its
// launcher, the version check starts with the game's loading page, alert and this page's download
// window; without one nothing is sent anywhere.
class HomePage : public engine::Component {
public:
    static constexpr const char* kShopSoon = "商店即将开放";  // the toast of a tap on the closed shop

    engine::Ref<engine::Node> play_btn;
    engine::Ref<engine::Node> shop_btn;
    engine::Ref<engine::Node> settings_btn;  // its own MyButton opens the settings page
    engine::Ref<engine::Node> share_btn;
    // The stage list's cell template, whose copies are warmed in the object pool. Left empty by the
    // home page template, which cannot hold a node of a page not yet made: the first activation then
    // takes the StageView template's own cell.
    engine::Ref<engine::Node> stageCell;
    engine::Ref<engine::Node> challenge_btn;
    engine::Ref<engine::Node> daily_btn;
    engine::Ref<engine::Node> stats_btn;
    engine::Ref<engine::Label> streak_txt;  // on the daily button: "连续 3 天", empty without a run

    // Each switches with animation to its mode's list and has the frame take the inner layout 0.3 s
    // after the press, however long the switch takes.
    void Play();
    void Challenge();
    // The daily board's page and the statistics page, switched to as the modes are.
    void Daily();
    void Stats();
    // A rewarded video, if the scene ever enables the button.
    void Shop();
    // Nothing: the settings button's own MyButton opens the settings page.
    void Settings();
    void Share();

    // The upgrade download's start, progress (0 to 1) and end.
    void DownloadBuildStart();
    void DownloadBuildPercent(float percent);
    void DownloadBuildEnd();

protected:
    void Awake() override;
    // Shows the daily streak as it stands today.
    void OnEnable() override;

private:
    void BindButtons();
    void StartVersionCheck();
    void SwitchToMode(std::string_view address);
    void WarmStageCells();
};
