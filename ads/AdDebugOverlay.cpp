/*
 * Draws two debug buttons whose labels are rebuilt from the live bridges each frame, and turns a
 * press into an ordinary AdBridge show request. The panel needs both a layer and a started
 * mediation, which can come in either order, so UseLayer and AdBridge::init each call Attach and
 * the later one registers Draw.
 */
#include "ads/AdDebugOverlay.h"

#include <imgui.h>

#include <functional>
#include <string>
#include <utility>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "engine/render/ImGuiLayer.h"

namespace {

constexpr float kButtonWidth = 300;  // device pixels, as ImGui lays out
constexpr float kButtonHeight = 60;
constexpr float kVideoInterstitialY = 200;
constexpr float kRewardedVideoY = 300;

using KindCheck = bool (AdBridgeBase::*)() const;

// The checks are virtual member functions, so invoking them through base pointers still reaches a
// bridge's override. Blocked names play no part here: a "✓" can stand beside a bridge that a press
// passes over.
std::string KindLabel(std::string heading, KindCheck supported, KindCheck ready) {
    std::string label = std::move(heading) + "\n";
    for (const auto& bridge : AdBridge::bridges) {
        if (!bridge || !std::invoke(supported, *bridge)) continue;
        label += bridge->bridgeName() + " [" + (std::invoke(ready, *bridge) ? "✓" : "x") + "] ";
    }
    while (!label.empty() && label.back() == '\n') label.pop_back();
    return label;
}

// A button alone in a bare window of its own size, so ImGui takes the pointer over the button only.
bool DebugButton(const char* window, float x, float y, const std::string& label) {
    ImGui::SetNextWindowPos({x, y});
    ImGui::SetNextWindowSize({kButtonWidth, kButtonHeight});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    // With no padding and no border, the button fills the window of the same size exactly.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin(window, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    // Pops both style changes once Begin has used them, so they do not reach later windows.
    ImGui::PopStyleVar(2);
    // A fixed id after "###": the label changes with the readiness, the button stays the same one.
    const bool pressed = ImGui::Button((label + "###button").c_str(), {kButtonWidth, kButtonHeight});
    ImGui::End();
    return pressed;
}

}  // namespace

void AdDebugOverlay::UseLayer(engine::ImGuiLayer* layer) {
    if (layer_ && panel_) layer_->RemovePanel(panel_);
    // Cleared before Attach, which would otherwise take the panel as already registered and skip
    // the new layer.
    panel_ = 0;
    layer_ = layer;
    Attach();
}

void AdDebugOverlay::Attach() {
    if (!layer_ || panel_ || !AdBridge::inited) return;
    panel_ = layer_->AddPanel(&Draw);
}

std::string AdDebugOverlay::VideoInterstitialLabel() {
    return KindLabel("Video Interstitial", &AdBridgeBase::IsVideoInterstitialSupported,
                     &AdBridgeBase::IsVideoInterstitialReady);
}

std::string AdDebugOverlay::RewardedVideoLabel() {
    return KindLabel("Rewarded Video", &AdBridgeBase::IsRewardedVideoSupported,
                     &AdBridgeBase::IsRewardedVideoReady);
}

void AdDebugOverlay::Draw() {
    // Tested every frame, so the switch works at run time while the panel stays registered.
    if (!AdSetting::Get().debugUI) return;
    const std::string video = VideoInterstitialLabel();
    const std::string rewarded = RewardedVideoLabel();
    layer_->RequestGlyphs(video);  // bridge names are the asset's, and "✓" is not ASCII
    layer_->RequestGlyphs(rewarded);

    // A display 1920 pixels wide puts the left edge at 1620.
    const float x = ImGui::GetIO().DisplaySize.x - kButtonWidth;
    if (DebugButton("AdBridge video interstitial", x, kVideoInterstitialY, video))
        AdBridge::ShowVideoInterstitial("ads", [] { AdBridge::Log("Video Interstitial Finish"); });
    if (DebugButton("AdBridge rewarded video", x, kRewardedVideoY, rewarded))
        AdBridge::ShowRewardedVideo("ads", [] { AdBridge::Log("Rewarded Video Finish"); });
}
