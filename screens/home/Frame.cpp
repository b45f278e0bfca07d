/*
 * Two notifications drive the backdrop: each records the wanted layout at once, then runs a chain
 * of tweens in which the departing layer leaves first, the depths swap, and the arriving layer
 * comes down. Update watches the screen size and, when it changes, skips whatever is left of such
 * a chain by putting the recorded layout straight at rest. All heights derive from the UI root's
 * active height, measured from the screen's middle, so half of it is the top edge. A missing node
 * is logged at start and passed over from then on.
 */
#include "screens/home/Frame.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "ads/AdSetting.h"
#include "base/NotificationCenter.h"
#include "engine/input/Screen.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "screens/home/ResourceBar.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"

namespace {

using engine::Node;
using engine::Ref;

constexpr float kFallbackHeight = 1280;  // the design height, when no UI root is known
// Screens whose height over width falls below this (in floats) are wider than 3:4; 3:4 itself is not.
constexpr float kThreeByFour = 1.3333334f;
// With the side offsets at 0, top 0 and bottom -704 make the backdrop 704 taller than the area:
// 1280 + 704 = 1984. The green offsets span the same height, 257 further up.
constexpr engine::Widget::EdgeOffsets kBlueAnchor{.left = 0, .bottom = -704, .right = 0, .top = 0};
constexpr engine::Widget::EdgeOffsets kGreenAnchor{.left = 0, .bottom = -447, .right = 0, .top = 257};
// How far above the top edge each backdrop waits while the other one is in front.
constexpr float kGreenWaitRise = 280;
constexpr float kBlueWaitRise = 400;
// Blue's hills stand this far above the bottom edge, its decoration in the middle of the screen.
constexpr float kHillsLift = 150;
constexpr int kBackDepth = 0, kFrontDepth = 1;
constexpr std::string_view kDebugNodeName = "debug";
constexpr std::int32_t kDebugClicks = 10;

// May return null when neither source has a root, so callers need a fallback.
const engine::UIRoot* KnownUIRoot() {
    return MyPage::uiRoot ? MyPage::uiRoot.Get() : engine::UIRoot::Current();
}

// H: the UI root's active height.
float ActiveHeight() {
    const engine::UIRoot* ui = KnownUIRoot();
    return ui ? ui->ActiveHeight() : kFallbackHeight;
}

engine::Widget* WidgetOf(const Ref<Node>& node) {
    return node ? node->GetComponent<engine::Widget>() : nullptr;
}

// Changes the node's own widget only; widgets on its children keep their depths.
void SetDepth(const Ref<Node>& node, int depth) {
    if (engine::Widget* widget = WidgetOf(node)) widget->depth = depth;
}

void Place(const Ref<Node>& node, float y) {
    if (node) node->SetLocalPosition({0, y, 0});
}

// With no node, `done` is dropped too, so the steps a caller chains there do not run.
void Tween(const Ref<Node>& node, float duration, float y, float delay = 0, std::function<void()> done = {}) {
    if (node) MyExtension::TPosition(*node, duration, {0, y, 0}, delay, std::move(done));
}

}  // namespace

void Frame::Start() {
    ReportMissingParts();
    const float h = ActiveHeight();
    // With a height of 1280 and a logo 110 high, blue goes to 640, green to 920 and the logo to
    // 750, which puts the logo's bottom edge on the screen's top edge.
    Place(blue, h / 2);
    Place(green_bg, h / 2 + kGreenWaitRise);
    Place(logo, h / 2 + LogoHeight());
    FitToScreen();
    if (debug) {
        // The listener and token are kept because the handler captures `this` and has to be
        // removed in OnDestroy.
        debugListener_ = &engine::UIEventListener::Get(*debug);
        debugToken_ = debugListener_->onClick.Add([this](Node& clicked) { OnDebugClick(clicked); });
    }
}

void Frame::OnEnable() {
    auto& center = Singleton<NotificationCenter>::Instance();
    center.AddListener(NotificationID::FRAME_HOME, this, &Frame::OnFrameHome);
    center.AddListener(NotificationID::FRAME_OTHER, this, &Frame::OnFrameOther);
}

void Frame::OnDisable() {
    auto& center = Singleton<NotificationCenter>::Instance();
    center.RemoveListener(NotificationID::FRAME_HOME, this, &Frame::OnFrameHome);
    center.RemoveListener(NotificationID::FRAME_OTHER, this, &Frame::OnFrameOther);
}

// A desktop window can be resized at any time: the backdrops are fitted again and the current layout
// is put at rest for the new size, so neither a gap nor a half-finished move is left on screen.
void Frame::Update() {
    if (engine::Screen::Width() == screenWidth_ && engine::Screen::Height() == screenHeight_) return;
    FitToScreen();
    // Placing comes after fitting, so these positions have the last word over the anchoring.
    RestIn(layout_);
}

void Frame::OnDestroy() {
    if (debugListener_) debugListener_->onClick.Remove(debugToken_);
}

void Frame::OnFrameHome(Notification&) {
    // Set before any tween ends, so a resize halfway through settles in the destination layout.
    layout_ = Layout::Home;
    if (resourceBar) resourceBar->SetActive(false);
    const float h = ActiveHeight();
    Tween(logo, 0.05f, LogoHeight() + h / 2);
    // The callback holds a Ref and checks it, since the frame may be gone by the time the tween
    // ends.
    Tween(green_bg, 0.15f, h / 2 + kGreenWaitRise, 0.01f, [self = Ref<Frame>(this), h] {
        if (!self) return;
        SetDepth(self->green_bg, kBackDepth);
        SetDepth(self->blue, kFrontDepth);
        Tween(self->blue, 0.05f, h / 2);
    });
}

void Frame::OnFrameOther(Notification&) {
    layout_ = Layout::Inner;
    if (resourceBar) {
        resourceBar->SetActive(true);
        if (auto* bar = resourceBar->GetComponent<ResourceBar>())
            bar->Load();
        else
            engine::Log::Error("Frame: resourceBar \"{}\" has no ResourceBar; its numbers are not loaded",
                               resourceBar->Name());
    }
    const float h = ActiveHeight();
    // The logo is up after 0.05, well before blue's move ends at 0.01 + 0.15 = 0.16 and the
    // callback brings it down again; going from one inner page to another therefore replays its
    // entrance.
    Tween(logo, 0.05f, LogoHeight() + h / 2);
    Tween(blue, 0.15f, h / 2 + kBlueWaitRise, 0.01f, [self = Ref<Frame>(this), h] {
        if (!self) return;
        SetDepth(self->blue, kBackDepth);
        SetDepth(self->green_bg, kFrontDepth);
        Tween(self->green_bg, 0.05f, h / 2);
        Tween(self->logo, 0.15f, self->ShownLogoY(), 0.01f);
    });
}

void Frame::OnDebugClick(Node& clicked) {
    if (clicked.Name() != kDebugNodeName) return;
    // Taps add up with no time limit; the tenth toggles the overlay and the count starts over.
    if (++clickNum < kDebugClicks) return;
    clickNum = 0;
    AdSetting& ads = AdSetting::Get();
    ads.debugUI = !ads.debugUI;
}

void Frame::FitToScreen() {
    // Stored before the early return, so a size that cannot be fitted is tried once, not on every
    // update.
    screenWidth_ = engine::Screen::Width();
    screenHeight_ = engine::Screen::Height();
    auto* area = GetComponent<engine::Widget>();
    const engine::UIRoot* ui = KnownUIRoot();
    if (!area || !ui || screenWidth_ <= 0) return;
    const float h = ui->ActiveHeight();
    area->width = ui->VisibleWidth();
    area->height = h;
    // The casts matter, as integer division would truncate: 1920 by 1080 gives 0.5625 and is wide,
    // 1080 by 1920 gives 1.78 and is not.
    const bool wide = static_cast<float>(screenHeight_) / static_cast<float>(screenWidth_) < kThreeByFour;
    const bool tall = h > ui->designHeight;
    if (!wide && !tall) return;
    if (engine::Widget* widget = WidgetOf(blue)) widget->AnchorTo(*area, kBlueAnchor);
    if (engine::Widget* widget = WidgetOf(green_bg)) widget->AnchorTo(*area, kGreenAnchor);
    if (!blue) return;
    // Children are placed from blue's top edge: at a height of 1600 the decoration sits at -800
    // and the hills at -1450.
    if (Node* decoration = blue->FindChild("decoration")) decoration->SetLocalPosition({0, -h / 2, 0});
    if (Node* hills = blue->FindChild("hills")) hills->SetLocalPosition({0, -h + kHillsLift, 0});
}

float Frame::ShownLogoY() const {
    const engine::UIRoot* ui = KnownUIRoot();
    // At a height of 1600 over a design of 1280 this gives 640, which is 160 below the screen's
    // top edge at 800.
    return std::min(ActiveHeight(), ui ? ui->designHeight : kFallbackHeight) / 2;
}

void Frame::RestIn(Layout layout) {
    // Tweens stop first, or one still running could move a node off the position set below.
    for (const Ref<Node>* node : {&blue, &green_bg, &logo})
        if (*node) MyExtension::StopTween(**node);
    const float h = ActiveHeight();
    const bool home = layout == Layout::Home;
    Place(blue, home ? h / 2 : h / 2 + kBlueWaitRise);
    Place(green_bg, home ? h / 2 + kGreenWaitRise : h / 2);
    Place(logo, home ? h / 2 + LogoHeight() : ShownLogoY());
    SetDepth(blue, home ? kFrontDepth : kBackDepth);
    SetDepth(green_bg, home ? kBackDepth : kFrontDepth);
}

float Frame::LogoHeight() const {
    const engine::Widget* widget = WidgetOf(logo);
    return widget ? widget->height : 0;
}

void Frame::ReportMissingParts() const {
    if (!GetComponent<engine::Widget>())
        engine::Log::Error("Frame: node \"{}\" has no Widget to anchor the backdrops to", GetNode().Name());
    const std::pair<const char*, const Ref<Node>*> parts[] = {{"blue", &blue},
                                                              {"green_bg", &green_bg},
                                                              {"logo", &logo},
                                                              {"resourceBar", &resourceBar},
                                                              {"debug", &debug}};
    for (const auto& [name, node] : parts)
        if (!*node) engine::Log::Error("Frame: no {} node; that part of the frame is left out", name);
}
