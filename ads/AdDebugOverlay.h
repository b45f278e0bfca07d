#pragma once
// AdDebugOverlay: the mediation's status panel over the game: which bridges have a video interstitial or
// a rewarded video ready, and a button to show one of each.

#include <string>

namespace engine {
class ImGuiLayer;
}

// An ImGui panel, drawn while AdSetting::debugUI is on: two buttons of 300 × 60 pixels against the
// screen's right edge, at y = 200 (VideoInterstitialLabel) and y = 300 (RewardedVideoLabel). A press
// shows an advert of that kind for the event "ads"; its completion writes the debug line "Video
// Interstitial Finish" or "Rewarded Video Finish". A registered panel makes the layer run an ImGui frame
// every frame, so the panel joins the layer only once the mediation has started. Main thread only.
class AdDebugOverlay {
public:
    // The layer to draw on, from whoever owns it; nullptr takes the panel off, and must come before that
    // layer is destroyed.
    static void UseLayer(engine::ImGuiLayer* layer);
    // Puts the panel on the layer once the mediation has started and a layer is known; later calls do
    // nothing. AdBridge::init calls it.
    static void Attach();

    // "Video Interstitial", then a line with "<bridge name> [✓] " (ready) or "[x] " (not) for each live
    // bridge that supports the kind, in mediation order.
    static std::string VideoInterstitialLabel();
    // The same for rewarded videos, under "Rewarded Video".
    static std::string RewardedVideoLabel();

private:
    static void Draw();

    static inline engine::ImGuiLayer* layer_ = nullptr;
    static inline int panel_ = 0;  // the panel's handle on layer_; 0 while it is not on it
};
