#pragma once
// Frame: the backdrop behind every page. It moves its layers between the home layout and the inner-page
// layout, and hides in the logo a ten-tap switch for the ads' status overlay.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class UIEventListener;
}
class Notification;

// On the frame's node, next to a Widget as large as the visible UI area: the target that the backdrops
// are anchored to on screens wider than 3:4 and on screens taller than the design (narrower than its
// 9:16), where the blue backdrop's decoration and hills follow it to the screen's middle and bottom. The
// backdrops and the logo hang from their top edge (pivot Top) and are placed by their local position's y
// alone; the shown logo hangs from the design area's top edge, which on a taller screen lies below the
// screen's.
//   Home layout (FRAME_HOME): `blue` in front at the top edge, `green_bg` behind it, the logo just above
//   the screen, the resource bar hidden.
//   Inner layout (FRAME_OTHER): `green_bg` in front at the top edge, `blue` behind it, the logo hanging
//   from the top edge, the resource bar shown with the stored totals.
class Frame : public engine::Component {
public:
    engine::Ref<engine::Node> blue;
    engine::Ref<engine::Node> green_bg;
    engine::Ref<engine::Node> logo;
    engine::Ref<engine::Node> resourceBar;  // carries the ResourceBar
    engine::Ref<engine::Node> debug;        // the debug switch's tap area
    std::int32_t clickNum = 0;              // taps on the debug area towards the next toggle

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Layout { Home, Inner };

    void OnFrameHome(Notification& note);
    void OnFrameOther(Notification& note);
    void OnDebugClick(engine::Node& clicked);

    // Sizes the anchor target to the visible area and, on screens wider than 3:4 or taller than the
    // design, stretches the backdrops over it.
    void FitToScreen();
    float ShownLogoY() const;
    // The layout's end positions and depths at once, with its running tweens dropped.
    void RestIn(Layout layout);
    float LogoHeight() const;
    void ReportMissingParts() const;

    Layout layout_ = Layout::Home;
    int screenWidth_ = 0;  // the screen size the backdrops were last fitted to
    int screenHeight_ = 0;
    engine::Ref<engine::UIEventListener> debugListener_;
    engine::Event<engine::Node&>::Token debugToken_ = 0;
};
