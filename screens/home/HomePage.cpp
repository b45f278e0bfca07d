#include "screens/home/HomePage.h"

#include <string>

#include <fmt/format.h>
#include <utility>
#include <vector>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DailyRecord.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "core/board/FillGrid.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/time/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEventListener.h"
#include "overlays/dialogs/Alert.h"
#include "overlays/dialogs/LoadingPage.h"
#include "overlays/dialogs/Toast.h"
#include "services/AppInfo.h"
#include "services/BuildSettings.h"
#include "services/UpgradeTest.h"
#include "services/VersionBridge.h"
#include "services/VersionSetting.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"
#include "ui/NodePool.h"

namespace {

using engine::Node;
using engine::Ref;

constexpr double kFrameOtherDelay = 0.3;  // seconds after the press
constexpr const char* kStageListPage = "StageView";

engine::Button* ButtonOf(const Ref<Node>& node) {
    return node ? node->GetComponent<engine::Button>() : nullptr;
}

// The ad networks in mediation order.
std::string AdNetworkSymbols() {
    const AdSetting& ads = AdSetting::Get();
    return ads.UnityAds_Symbol + "," + ads.ToutiaoAd_Symbol + "," + ads.QQAd_Symbol;
}

// The game's alert runs a button's action before popping itself down, so a pop-up that the action opens
// (the loading page of a retry, the download window) would be the one popped down. The version check's
// actions therefore run in the next frame, once the alert is gone.
VersionBridge::Action AfterTheAlert(VersionBridge::Action action) {
    if (!action) return {};
    return [action = std::move(action)] {
        if (MyPage* root = MyPage::root.Get()) MyExtension::DelayDo(*root, action, 0);
    };
}

// The shop is not open yet: its greyed button, whose own touch area is off, answers a tap through one of
// its own laid over it, with a word saying so.
void AnswerTheClosedShop(Node& shop) {
    const auto* area = shop.GetComponent<engine::BoxCollider2D>();
    if (!area) return;
    Node& soon = *shop.CreateChild("soon");
    soon.AddComponent<engine::BoxCollider2D>().size = area->size;
    engine::UIEventListener::Get(soon).onClick.Add([](Node&) { Toast::Show(HomePage::kShopSoon); });
}

}  // namespace

void HomePage::Awake() {
    engine::Application::SetKeepScreenOn(true);
    engine::Application::SetTargetFrameRate(BuildSettings::Get().TargetFrameRate);
    if (engine::Button* shop = ButtonOf(shop_btn)) {
        shop->SetIsEnabled(false);
        if (auto* face = shop_btn->GetComponent<engine::Sprite>()) face->greyed = true;
        AnswerTheClosedShop(*shop_btn);
    }
    Singleton<PlayerData>::Instance().Load();
    AdBridge::Instance().init(AdNetworkSymbols());
    WarmStageCells();
    FillGrid::LoadMaps();
    Singleton<ChallengeData>::Instance().LoadData();
    BindButtons();
    StartVersionCheck();
}

void HomePage::BindButtons() {
    struct Binding {
        const char* field;
        const Ref<Node>& node;
        void (HomePage::*method)();
    };
    const Binding bindings[] = {
        {"play_btn", play_btn, &HomePage::Play},    {"challenge_btn", challenge_btn, &HomePage::Challenge},
        {"shop_btn", shop_btn, &HomePage::Shop},    {"settings_btn", settings_btn, &HomePage::Settings},
        {"share_btn", share_btn, &HomePage::Share}, {"daily_btn", daily_btn, &HomePage::Daily},
        {"stats_btn", stats_btn, &HomePage::Stats},
    };
    for (const Binding& binding : bindings) {
        engine::Button* button = ButtonOf(binding.node);
        if (!button) {
            engine::Log::Error("HomePage \"{}\": {} is missing or has no Button; pressing it does nothing",
                               GetNode().Name(), binding.field);
            continue;
        }
        button->onClick.Add([self = Ref<HomePage>(this), method = binding.method] {
            if (self) (self.Get()->*method)();
        });
    }
}

void HomePage::StartVersionCheck() {
    StoreListing::UseStoreListing(AppInfo::Listing());
    if (!VersionSetting::Get().ServerURL()) {
        engine::Log::Debug(
            "HomePage: the build names no version server for its launcher {}; no version check",
            LauncherTypeName(VersionSetting::Get().launcher));
        return;
    }
    VersionBridge& bridge = VersionBridge::Instance();
    bridge.SetLoadingAction(LoadingPage::Show, LoadingPage::Hide);
    const Ref<HomePage> self(this);
    bridge.SetDownloadBuildAction(
        [self] {
            if (self) self->DownloadBuildStart();
        },
        [self](float percent) {
            if (self) self->DownloadBuildPercent(percent);
        },
        [self] {
            if (self) self->DownloadBuildEnd();
        });
    bridge.SetAlertAction(
        [](const std::string& message, VersionBridge::Action ok, VersionBridge::Action cancel) {
            Alert::Show(message, AfterTheAlert(std::move(ok)), AfterTheAlert(std::move(cancel)));
        });
    // Whatever the outcome, the bridge has told the player; the home page carries on either way.
    bridge.GetServerPath({}, {});
}

void HomePage::Play() {
    SwitchToMode("StageView/Refresh");
}

void HomePage::Challenge() {
    SwitchToMode("ChallengeView/Refresh");
}

void HomePage::Daily() {
    SwitchToMode("DailyPage/Refresh");
}

void HomePage::Stats() {
    SwitchToMode("StatsPage/Refresh");
}

void HomePage::OnEnable() {
    if (!streak_txt) return;
    const std::int32_t streak = DailyRecord::CurrentStreak(CalendarDay::Today());
    streak_txt->SetText(streak > 0 ? fmt::format("连续 {} 天", streak) : "");
}

void HomePage::Shop() {
    AdBridge::ShowRewardedVideo("", {});
}

void HomePage::Settings() {}

void HomePage::Share() {
    MyPage::RootCmd(CmdType::SlideIn, "SharePage/URL");
}

void HomePage::DownloadBuildStart() {
    MyPage::RootCmd(CmdType::PopUp, "DownloadWin/OnEnter");
}

void HomePage::DownloadBuildPercent(float percent) {
    Singleton<NotificationCenter>::Instance().Notify(NotificationID::UPGRADE_DOWNLOAD_PERCENT, percent);
}

void HomePage::DownloadBuildEnd() {
    MyPage::RootCmd(CmdType::PopDown, "");
}

// The root page owns the timed call: this page goes inactive when the switch ends, which would cancel it.
void HomePage::SwitchToMode(std::string_view address) {
    if (MyPage* root = MyPage::root.Get())
        MyExtension::DelayDo(
            *root, [] { Singleton<NotificationCenter>::Instance().Notify(NotificationID::FRAME_OTHER); },
            kFrameOtherDelay);
    MyPage::RootCmd(CmdType::SwitchToAnimate, address);
}

// Stage count − 1 copies, since the template serves as the list's first cell. The stage list is a page
// copied from its template on first use, well after this page wakes, so the cell is normally the
// StageView template's own ("scrollview/…/StageCell"). Its copies then wait beside the page templates,
// in the template library's inactive holder, and not under the template's scroll view: whatever lies
// under a template is copied into the page made from it, where the list would meet stray cells. There
// they never wake; the list's container takes them from the pool into the page's scroll view.
void HomePage::WarmStageCells() {
    Node* waitUnder = stageCell ? stageCell->Parent() : nullptr;
    if (!stageCell) {
        Node* stageList = engine::TemplateLibrary::Load(kStageListPage);
        Node* scrollview = stageList ? stageList->FindChild("scrollview") : nullptr;
        stageCell = scrollview ? scrollview->FindDescendant("StageCell") : nullptr;
        if (!stageCell) {
            engine::Log::Debug("HomePage: no stage cell in the {} template; no stage cells warmed",
                               kStageListPage);
            return;
        }
        waitUnder = stageList->Parent();
    }
    std::vector<Node*> cells;
    for (int i = 1; i < Singleton<GameData>::Instance().stageNum(); ++i)
        if (Node* cell = NodePool::Instantiate(*stageCell, waitUnder, {})) cells.push_back(cell);
    for (Node* cell : cells) NodePool::Recycle(*cell);
}
