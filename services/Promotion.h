#pragma once
// Promotion: the cross-promotion banner: a downloaded picture over the game that opens a link when tapped.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace engine {
class ImGuiLayer;
}

// The remote configuration hands the text of its "ad" key to ShowPromotion after every successful version
// check: a JSON object of texts, "source" (the picture's address), "url" (the link) and, optionally,
// "interval" (whole minutes between showings; 60 when missing or not an integer). Once that many whole
// minutes have passed since the local date and time in the preference "PromotionDate", the picture is
// downloaded and the date moves to now; the interval restarts with every download, whatever becomes of it.
//
// The banner, fitted into 95 % of the screen, slides up from below it to its centre over a box that
// covers the screen and keeps the pointer from the game; the close button sits in its bottom-left corner,
// a confirm badge in its bottom-right one. Tapping the picture opens the link and hides the banner, the
// close button only hides it; hiding slides it back down, and 0.5 s of game time later it is gone.
//
// Settings that are not a JSON object or lack "source" or "url", a download that fails, a picture that is
// neither PNG nor JPEG, and a link that is not http or https are logged and show (or open) nothing.
//
// The one instance is made on the scene node "BuildSettings" (at the top of the scene when there is none)
// and draws with ImGui, on the layer given to UseLayer, while the banner is visible. Main thread only.
class Promotion : public engine::Component {
public:
    static constexpr std::string_view kDateKey = "PromotionDate";

    struct Position {
        float x = 0, y = 0;
        friend bool operator==(Position, Position) = default;
    };
    // Where the banner's parts are, in device pixels from the top left; laid out when a picture arrives.
    struct Layout {
        engine::Rect screenRect;
        engine::Rect imageWindowRect;   // the banner window; its y eases towards the target every frame
        engine::Rect imageRect;         // the picture, inside the banner window
        engine::Rect closeWindowRect;   // its y follows the banner window's bottom edge
        engine::Rect closeImageRect;    // the close button, inside its window
        engine::Rect confirmImageRect;  // the badge, inside the banner window
        Position targetWindowPosition;
        Position showPosition;
        Position hidePosition;
    };

    // The remote configuration's entry point, with the text of its "ad" key.
    static void ShowPromotion(const std::string& data);

    // The layer the banner draws on, from whoever owns it; nullptr takes the banner off, and must come
    // before that layer is destroyed.
    static void UseLayer(engine::ImGuiLayer* layer);

    // Tests only: forget the instance.
    static void ResetForTests();

    // Makes the banner visible and sends it towards its shown position; a Hide still waiting is called off.
    void Show();
    // Sends the banner towards its hidden position; 0.5 s later it is no longer visible.
    void Hide();

    // A banner picture has been downloaded.
    bool isReady() const { return image != nullptr; }
    bool isVisible() const { return isVisible_; }
    const Layout& layout() const { return layout_; }

protected:
    void OnDestroy() override;

private:
    static Promotion* MakeInstance();
    void LoadSettings(const std::string& data);
    engine::Sequence Download(std::string source, std::string url);
    void PlaceBanner(std::unique_ptr<engine::Texture> picture);
    engine::Sequence FinishHiding();
    void OpenLink();
    void OnGUI();
    // The banner is on the layer exactly while a layer is known and the instance shows a picture.
    static void FollowVisibility();
    static void DrawPanel();

    static inline engine::Ref<Promotion> instance;
    static inline engine::ImGuiLayer* layer_ = nullptr;
    static inline int panel_ = 0;  // the banner's handle on layer_; 0 while it is not on it

    std::unique_ptr<engine::Texture> image;
    std::string link_;
    bool isVisible_ = false;
    Layout layout_;
    engine::SequenceId download_ = 0;
    engine::SequenceId hiding_ = 0;  // 0 unless a Hide is waiting to end the showing
};
