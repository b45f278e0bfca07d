#pragma once
// ImGuiLayer: Dear ImGui drawn over the game's UI, for debug overlays and the promotion banner.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

struct ImGuiContext;
union SDL_Event;

namespace engine {

class RenderDevice;
class Texture;

// Services register panels (drawing code made of ImGui calls); the frame loop only forwards events and
// brackets the draw. Each frame, in this order:
//     for each SDL event:  device.HandleEvent(event);  if (!layer.HandleEvent(event)) Input::Feed(...)
//     ... scene.Frame(dt) ...
//     layer.BeginFrame(dt); layer.BuildFrame();   // panels run
//     ... device.Clear → UIDrawer::Draw ...
//     layer.RenderFrame();   // ImGui renders, above the UI
//     ... [capture] → device.Present → scene.EndFrame()
// With no panel registered the layer does nothing: no ImGui frame, no drawing, and every event goes to
// the game.
//
// ImGui works in device pixels; mouse positions (window coordinates) are scaled by the pixel density, and
// the font and style are scaled by it once, at construction. The font is built by the first frame that
// opens, from ImGui's own small font while only ASCII is wanted; once RequestGlyphs asks for other
// characters, from the game's Chinese face, loaded with only the characters asked for (plus ASCII), since
// a whole CJK range makes the atlas slow and huge. No imgui.ini is read or written.
//
// Contract: main thread only; at most one layer at a time; the layer must be destroyed before its device.
// Works on a windowed and on a headless device alike.
class ImGuiLayer {
public:
    explicit ImGuiLayer(RenderDevice& device);
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    // --- Panels ------------------------------------------------------------------------------------
    // `draw` runs once per frame between BeginFrame and EndFrame and makes ImGui calls (Begin/End
    // windows of its own). Panels draw in the order they were added. Returns the handle for RemovePanel;
    // 0, after logging, for an empty function.
    int AddPanel(std::function<void()> draw);
    // Safe from inside a panel (also the panel itself): the panel is skipped from then on. An unknown
    // handle is logged and ignored.
    void RemovePanel(int panel);
    std::size_t PanelCount() const;

    // --- Text --------------------------------------------------------------------------------------
    // Makes the characters of `text` (UTF-8) available to ImGui. New characters rebuild the font at the
    // next BeginFrame, once however many requests came; known ones cost a lookup each.
    void RequestGlyphs(std::string_view text);
    // How often the font atlas was built (by the first frame, then once per frame with new glyphs).
    int FontBuildCount() const { return fontBuilds_; }

    // --- Pictures ----------------------------------------------------------------------------------
    // What ImGui::Image and ImDrawList::AddImage take (an ImTextureID) to draw one of the device's
    // textures.
    static void* TextureId(const Texture& texture);

    // --- The frame -----------------------------------------------------------------------------------
    // Feeds an SDL event to ImGui; true when ImGui takes it, so the game must not see it: a mouse event
    // over one of ImGui's windows (last frame's layout), every mouse event of a press that began over one
    // until its release, and keyboard and text events while an ImGui text field has the focus. Always
    // false while no panel is registered.
    bool HandleEvent(const SDL_Event& event);
    // Opens an ImGui frame when at least one panel is registered; true when it did (ImGui calls are then
    // allowed until EndFrame). `deltaSeconds`: unscaled time since the last frame.
    bool BeginFrame(float deltaSeconds);
    // Runs the panels and renders ImGui into the device's current frame; nothing without an open frame.
    void EndFrame() {
        BuildFrame();
        RenderFrame();
    }
    // EndFrame in two halves, for a loop that draws only frames that differ: BuildFrame runs the panels
    // and returns true when they put anything on the screen; RenderFrame draws that (drawing nothing for
    // an empty frame) and closes the frame. Nothing without an open frame.
    bool BuildFrame();
    // With `draw` false the frame is closed without drawing: for a screen that still shows it.
    void RenderFrame(bool draw = true);
    // What the built frame draws (between BuildFrame and RenderFrame): where, in device pixels (empty when
    // nothing), and a signature, equal for frames that draw the same pixels.
    Rect BuiltArea() const { return builtArea_; }
    std::uint64_t BuiltSignature() const { return builtSignature_; }
    // How many ImGui frames were rendered.
    std::int64_t FramesRendered() const { return framesRendered_; }

private:
    struct Panel {
        int id;
        std::function<void()> draw;
        bool removed = false;  // removed while the panels draw: dropped after the walk
    };
    struct Glyphs;

    void RebuildFonts();
    void MeasureBuiltFrame();
    void RememberWindows();
    bool OverWindow(float x, float y) const;
    bool HandleMouse(const SDL_Event& event);
    bool HandleKeyboard(const SDL_Event& event);
    void FollowTextFocus();

    RenderDevice& device_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<Glyphs> glyphs_;
    std::vector<Panel> panels_;
    std::vector<Panel> addedWhileDrawing_;  // joins panels_ after the walk, which must not move panels_
    int nextPanel_ = 1;
    bool drawingPanels_ = false;
    bool frameOpen_ = false;
    bool frameBuilt_ = false;  // the panels ran and ImGui::Render made this frame's draw data
    Rect builtArea_;
    std::uint64_t builtSignature_ = 0;
    std::int64_t framesRendered_ = 0;
    int fontBuilds_ = 0;
    std::uint64_t fontGeneration_ = 0;  // the device texture generation the font texture was made in
    std::vector<Rect> windows_;         // last frame's ImGui windows that take the mouse, device pixels
    bool mousePressed_[3] = {};  // pressed since the last frame, so a click shorter than a frame counts
    bool mouseHeld_[3] = {};
    bool mouseOwned_[3] = {};  // the press began over an ImGui window: the button is ImGui's until released
    bool textFocus_ = false;   // an ImGui text field had the focus in the last frame
    bool textInputStarted_ = false;
};

}  // namespace engine
