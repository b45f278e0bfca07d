#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/io/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr float kFontPixels = 18;             // at a pixel density of 1
constexpr float kShortestFrame = 1.f / 1000;  // ImGui refuses a frame of no time
constexpr ImWchar kAscii[] = {0x20, 0x7e, 0};

// The font file's bytes, checked the way ImGui's builder reads them (it asserts on a bad face rather
// than failing): empty, after logging, when they do not hold the face.
std::vector<unsigned char> ReadFace(const FontFace& face) {
    std::ifstream in(face.file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<unsigned char> data(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), size);
    if (!in || data.empty()) {
        Log::Error("ImGuiLayer: cannot read the font file '{}'; ImGui falls back to its own font", face.file);
        return {};
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), face.index);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Error("ImGuiLayer: '{}' holds no readable font face {}; ImGui falls back to its own font",
                   face.file, face.index);
        return {};
    }
    return data;
}

ImGuiMouseButton ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return ImGuiMouseButton_Left;
        case SDL_BUTTON_RIGHT: return ImGuiMouseButton_Right;
        case SDL_BUTTON_MIDDLE: return ImGuiMouseButton_Middle;
        default: return -1;
    }
}

void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

// ImGui keeps its context in a global: every entry point of the layer makes its own current first.
void Use(ImGuiContext* context) {
    ImGui::SetCurrentContext(context);
}

}  // namespace

// The characters the font holds, and where they are drawn from.
struct ImGuiLayer::Glyphs {
    std::optional<FontFace> face;
    bool faceSought = false;
    ImFontGlyphRangesBuilder wanted;
    bool changed = false;
    bool malformedLogged = false;
};

ImGuiLayer::ImGuiLayer(RenderDevice& device) : device_(device), glyphs_(std::make_unique<Glyphs>()) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    Use(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game owns the cursor
    MapKeys(io);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(device_.PixelDensity());
    ImGui_ImplSDLRenderer_Init(device_.Renderer());

    // The font is built by the first frame that opens: most runs never show the overlay.
    glyphs_->wanted.AddRanges(kAscii);
    glyphs_->changed = true;
}

ImGuiLayer::~ImGuiLayer() {
    Use(context_);
    if (textInputStarted_) SDL_StopTextInput();
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(context_);
}

int ImGuiLayer::AddPanel(std::function<void()> draw) {
    if (!draw) {
        Log::Error("ImGuiLayer: AddPanel was given no drawing function; no panel added");
        return 0;
    }
    const int id = nextPanel_++;
    (drawingPanels_ ? addedWhileDrawing_ : panels_).push_back({id, std::move(draw)});
    return id;
}

void ImGuiLayer::RemovePanel(int panel) {
    if (std::erase_if(addedWhileDrawing_, [panel](const Panel& p) { return p.id == panel; }) > 0) return;
    const auto it = std::ranges::find(panels_, panel, &Panel::id);
    if (it == panels_.end() || it->removed) {
        Log::Warning("ImGuiLayer: RemovePanel({}): no such panel", panel);
        return;
    }
    if (drawingPanels_) {
        it->removed = true;  // it may be the panel that is running
        return;
    }
    panels_.erase(it);
    FollowTextFocus();
}

// The SDL renderer backend draws with the SDL_Texture an id holds.
static_assert(std::is_same_v<ImTextureID, void*>);
void* ImGuiLayer::TextureId(const Texture& texture) {
    return texture.Get();
}

std::size_t ImGuiLayer::PanelCount() const {
    return addedWhileDrawing_.size() +
           static_cast<std::size_t>(std::ranges::count(panels_, false, &Panel::removed));
}

void ImGuiLayer::RequestGlyphs(std::string_view text) {
    Glyphs& glyphs = *glyphs_;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        unsigned int codePoint = 0;
        const int length = ImTextCharFromUtf8(&codePoint, at, end);
        // Said once: a panel may ask for the same text every frame.
        if (codePoint == IM_UNICODE_CODEPOINT_INVALID && !glyphs.malformedLogged) {
            glyphs.malformedLogged = true;
            Log::Warning(
                "ImGuiLayer: text given for glyphs is not valid UTF-8 at byte {} of {}; ImGui shows "
                "U+FFFD there",
                at - text.data(), text.size());
        }
        at += std::max(1, length);
        // This build of ImGui stores characters in 16 bits: the rest cannot be in its font.
        if (codePoint > IM_UNICODE_CODEPOINT_MAX || glyphs.wanted.GetBit(codePoint)) continue;
        glyphs.wanted.SetBit(codePoint);
        glyphs.changed = true;
    }
}

void ImGuiLayer::RebuildFonts() {
    Glyphs& glyphs = *glyphs_;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    atlas.Clear();
    ImVector<ImWchar> ranges;
    glyphs.wanted.BuildRanges(&ranges);
    glyphs.changed = false;

    const float pixels = kFontPixels * device_.PixelDensity();
    // ASCII alone comes from ImGui's own small font. Other characters need the Chinese face, looked up
    // the first time they are asked for, and read for each build and freed after it: the file is large
    // and builds are rare.
    const bool asciiOnly =
        std::all_of(ranges.begin(), ranges.end(), [](ImWchar c) { return c == 0 || c <= 0x7e; });
    if (!asciiOnly && !glyphs.faceSought) {
        glyphs.faceSought = true;
        glyphs.face = FindChineseFace();
        if (!glyphs.face)
            Log::Error("ImGuiLayer: no font with Chinese characters found; ImGui falls back to its own font");
    }
    std::vector<unsigned char> data =
        !asciiOnly && glyphs.face ? ReadFace(*glyphs.face) : std::vector<unsigned char>{};
    if (!data.empty()) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.FontNo = glyphs.face->index;
        config.OversampleH = 1;  // CJK strokes gain nothing from it, and the atlas stays a quarter the size
        config.PixelSnapH = true;
        atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), pixels, &config, ranges.Data);
    }
    if (data.empty() || !atlas.Build()) {
        if (!data.empty()) Log::Error("ImGuiLayer: cannot build the font atlas; ImGui uses its own font");
        atlas.Clear();
        ImFontConfig config;
        config.SizePixels = pixels;
        atlas.AddFontDefault(&config);
        atlas.Build();
    }
    if (!ImGui_ImplSDLRenderer_CreateFontsTexture())
        Log::Error("ImGuiLayer: cannot make the font texture: {}; ImGui text is not drawn", SDL_GetError());
    atlas.ClearInputData();
    atlas.ClearTexData();
    fontGeneration_ = device_.TextureGeneration();
    ++fontBuilds_;
}

bool ImGuiLayer::HandleEvent(const SDL_Event& event) {
    if (panels_.empty()) return false;
    Use(context_);
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return HandleMouse(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING: return HandleKeyboard(event);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) ImGui::GetIO().MousePos = {-FLT_MAX, -FLT_MAX};
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ImGui::GetIO().AddFocusEvent(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ImGui::GetIO().AddFocusEvent(false);
            return false;
        default: return false;
    }
}

bool ImGuiLayer::HandleMouse(const SDL_Event& event) {
    ImGuiIO& io = ImGui::GetIO();
    const float density = device_.PixelDensity();
    // A held button belongs to whoever got its press: its motion goes there, wherever the pointer is.
    bool imGuiHolds = false, gameHolds = false;
    for (int button = 0; button < 3; ++button) {
        imGuiHolds |= mouseOwned_[button];
        gameHolds |= mouseHeld_[button] && !mouseOwned_[button];
    }
    const auto claimed = [&] {
        return imGuiHolds || (!gameHolds && OverWindow(io.MousePos.x, io.MousePos.y));
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            io.MousePos = {static_cast<float>(event.motion.x) * density,
                           static_cast<float>(event.motion.y) * density};
            return claimed();
        case SDL_MOUSEWHEEL:
            if (!claimed()) return false;
            io.MouseWheelH += static_cast<float>(std::clamp(event.wheel.x, -1, 1));
            io.MouseWheel += static_cast<float>(std::clamp(event.wheel.y, -1, 1));
            return true;
        default: break;
    }
    io.MousePos = {static_cast<float>(event.button.x) * density,
                   static_cast<float>(event.button.y) * density};
    const int button = ButtonIndex(event.button.button);
    if (button < 0) return claimed();
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // ImGui sees every press, so a click beside its windows takes their focus away.
        mousePressed_[button] = mouseHeld_[button] = true;
        mouseOwned_[button] = OverWindow(io.MousePos.x, io.MousePos.y);
        return mouseOwned_[button];
    }
    mouseHeld_[button] = false;
    return std::exchange(mouseOwned_[button], false);
}

bool ImGuiLayer::HandleKeyboard(const SDL_Event& event) {
    ImGuiIO& io = ImGui::GetIO();
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        // Key state is always tracked, so a key released while the game had it does not stick.
        const int scancode = event.key.keysym.scancode;
        if (scancode >= 0 && scancode < IM_ARRAYSIZE(io.KeysDown))
            io.KeysDown[scancode] = event.type == SDL_KEYDOWN;
        const Uint16 mod = event.key.keysym.mod;
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        io.KeySuper = (mod & KMOD_GUI) != 0;
        return textFocus_;
    }
    if (!textFocus_) return false;
    if (event.type == SDL_TEXTINPUT) io.AddInputCharactersUTF8(event.text.text);
    return true;
}

bool ImGuiLayer::BeginFrame(float deltaSeconds) {
    if (panels_.empty() || frameOpen_) return frameOpen_;
    Use(context_);
    if (glyphs_->changed || fontGeneration_ != device_.TextureGeneration()) RebuildFonts();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(device_.PixelWidth()), static_cast<float>(device_.PixelHeight())};
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = std::max(deltaSeconds, kShortestFrame);
    for (int button = 0; button < 3; ++button) {
        io.MouseDown[button] = mousePressed_[button] || mouseHeld_[button];
        mousePressed_[button] = false;
    }
    ImGui::NewFrame();
    frameOpen_ = true;
    return true;
}

bool ImGuiLayer::BuildFrame() {
    if (!frameOpen_ || frameBuilt_) return false;
    Use(context_);
    // Panels added meanwhile wait for the next frame; removed ones are skipped, then dropped.
    drawingPanels_ = true;
    for (const Panel& panel : panels_)
        if (!panel.removed) panel.draw();
    drawingPanels_ = false;
    std::erase_if(panels_, [](const Panel& panel) { return panel.removed; });
    std::ranges::move(addedWhileDrawing_, std::back_inserter(panels_));
    addedWhileDrawing_.clear();

    ImGui::Render();
    frameBuilt_ = true;
    MeasureBuiltFrame();
    return ImGui::GetDrawData()->TotalVtxCount > 0;
}

// The bounds of the draw data's vertices and an FNV-1a hash of everything the renderer reads from it;
// the font's rebuilds count too, as a rebuilt atlas may come back at the old texture's address.
void ImGuiLayer::MeasureBuiltFrame() {
    const ImDrawData& data = *ImGui::GetDrawData();
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](const void* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 0x100000001b3ULL;
    };
    add(&fontBuilds_, sizeof fontBuilds_);
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImDrawList& drawList = *data.CmdLists[list];
        add(drawList.VtxBuffer.Data, static_cast<std::size_t>(drawList.VtxBuffer.Size) * sizeof(ImDrawVert));
        add(drawList.IdxBuffer.Data, static_cast<std::size_t>(drawList.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& command : drawList.CmdBuffer) {
            add(&command.ClipRect, sizeof command.ClipRect);
            const ImTextureID texture = command.GetTexID();
            add(&texture, sizeof texture);
            add(&command.VtxOffset, sizeof command.VtxOffset);
            add(&command.IdxOffset, sizeof command.IdxOffset);
            add(&command.ElemCount, sizeof command.ElemCount);
        }
        for (const ImDrawVert& vertex : drawList.VtxBuffer) {
            left = std::min(left, vertex.pos.x);
            top = std::min(top, vertex.pos.y);
            right = std::max(right, vertex.pos.x);
            bottom = std::max(bottom, vertex.pos.y);
        }
    }
    builtSignature_ = hash;
    builtArea_ = {};
    if (right < left) return;
    // In device pixels, as the renderer maps them, with a pixel more for its rounding.
    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    const float x0 = std::floor((left - origin.x) * scale.x) - 1,
                y0 = std::floor((top - origin.y) * scale.y) - 1;
    const float x1 = std::ceil((right - origin.x) * scale.x) + 1,
                y1 = std::ceil((bottom - origin.y) * scale.y) + 1;
    builtArea_ = {x0, y0, x1 - x0, y1 - y0};
}

void ImGuiLayer::RenderFrame(bool draw) {
    if (!frameOpen_) return;
    Use(context_);
    if (!frameBuilt_) BuildFrame();
    if (draw) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    frameOpen_ = false;
    frameBuilt_ = false;
    ++framesRendered_;
    RememberWindows();
    // What this frame's text fields asked for; io.WantTextInput would tell only at the next NewFrame.
    textFocus_ = ImGui::GetCurrentContext()->WantTextInputNextFrame > 0;
    FollowTextFocus();
}

// Windows are hit-tested when the events arrive, before the next frame lays them out again.
void ImGuiLayer::RememberWindows() {
    windows_.clear();
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoMouseInputs)) continue;
        windows_.push_back({window->Pos.x, window->Pos.y, window->Size.x, window->Size.y});
    }
}

bool ImGuiLayer::OverWindow(float x, float y) const {
    return std::ranges::any_of(windows_, [x, y](const Rect& window) { return window.Contains(x, y); });
}

// SDL delivers text only while text input is on; it is switched on for ImGui's text fields only while
// one has the focus, and only on a change, so the game's own text fields keep theirs.
void ImGuiLayer::FollowTextFocus() {
    const bool wanted = !panels_.empty() && textFocus_;
    if (wanted == textInputStarted_ || !device_.Window()) return;
    textInputStarted_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
