/*
 * Turns SDL's text, composition and key events into edits of the one focused field and shows the
 * result on a label with a caret. HandleEvent passes each event to the field held by FocusedField;
 * the edit changes value_ or composition_ and ends in Refresh, which rebuilds the label's text and
 * then places the caret. Focus and Unfocus start and stop SDL's text input along with that shared
 * reference, and Update ends the focus on a press elsewhere and blinks the caret.
 */
#include "engine/ui/TextInput.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/io/Utf8.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextMarkup.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

constexpr double kBlinkSeconds = 0.5;  // the caret is shown, then hidden, this long each
constexpr float kCaretWidth = 3;

// The bar the field makes for a caret when it was given none.
struct CaretBar : Widget {
    // A quad with a null texture is drawn as a flat fill of the colour.
    void Fill(DrawList& list, RenderDevice*) override { list.Add({nullptr, LocalRect(), {}, color}); }
};

Ref<TextInput>& FocusedField() {
    static Ref<TextInput> field;
    return field;
}

// The text without control characters, at most `room` code points of it.
std::string Clean(std::string_view text, std::size_t room) {
    // Counted in code points, not bytes, and dropped characters use up no room: "a", tab, "b" with
    // room 2 gives "ab".
    std::u32string kept;
    for (const char32_t c : utf8::Decode(text)) {
        if (kept.size() >= room) break;
        if (c >= 0x20 && c != 0x7f) kept.push_back(c);
    }
    return utf8::Encode(kept);
}

int ToByte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
}

// Where a label's block of lines sits in its height: 0 at the top, 1 at the bottom.
float RowFraction(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
        case Pivot::Top:
        case Pivot::TopRight: return 0;
        case Pivot::BottomLeft:
        case Pivot::Bottom:
        case Pivot::BottomRight: return 1;
        default: return 0.5f;
    }
}

float ColumnFraction(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Center: return 0.5f;
        case TextAlignment::Right: return 1;
    }
    return 0.5f;
}

}  // namespace

// The listener and its tokens stay at their defaults: Awake subscribes the copy itself, and its
// OnDestroy must not remove the source's subscriptions.
TextInput::TextInput(const TextInput& other)
    : Component(other),
      label(other.label),
      caret(other.caret),
      characterLimit(other.characterLimit),
      compositionColor(other.compositionColor),
      value_(other.value_) {}

void TextInput::SetValue(std::string_view text) {
    value_ =
        Clean(text, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : std::u32string::npos);
    Refresh();
}

bool TextInput::IsFocused() const {
    return FocusedField().Get() == this;
}

void TextInput::Focus() {
    if (!IsActiveAndEnabled() || IsFocused()) return;
    FindParts();
    // The other field must go first: once FocusedField names this one, its Unfocus would return
    // early and leave its composition and caret showing.
    if (TextInput* other = Focused()) other->Unfocus();
    FocusedField() = this;
    TellInputMethodWhere();
    SDL_StartTextInput();
    Refresh();
}

void TextInput::Unfocus() {
    if (!IsFocused()) return;
    // Reset before Refresh, which hides the caret only when the field is no longer focused. An
    // open composition is dropped, not committed.
    FocusedField().Reset();
    composition_.clear();
    SDL_StopTextInput();
    Refresh();
}

TextInput* TextInput::Focused() {
    return FocusedField().Get();
}

bool TextInput::HandleEvent(const SDL_Event& event) {
    TextInput* field = Focused();
    switch (event.type) {
        case SDL_TEXTEDITING_EXT:
            if (field) field->SetComposition(event.editExt.text ? event.editExt.text : "");
            // Freed only after SetComposition, which keeps its own cleaned copy.
            SDL_free(event.editExt.text);
            return field != nullptr;
        case SDL_TEXTEDITING:
            if (field) field->SetComposition(event.edit.text);
            return field != nullptr;
        case SDL_TEXTINPUT:
            if (field) field->Commit(event.text.text);
            return field != nullptr;
        case SDL_KEYDOWN: return field && field->HandleKey(event.key.keysym.sym);
        default: return false;
    }
}

void TextInput::Awake() {
    UIEventListener& listener = UIEventListener::Get(GetNode());
    listener_ = &listener;
    // Latched until Update clears it, so a release in the same frame does not wipe out the press.
    pressToken_ = listener.onPress.Add([this](Node&, bool down) { pressedHere_ = pressedHere_ || down; });
    clickToken_ = listener.onClick.Add([this](Node&) { Focus(); });
}

void TextInput::Update() {
    if (IsFocused()) {
        // Relies on the frame's presses having reached the listener already. One press on the
        // field keeps the focus even if another landed elsewhere in the same frame.
        for (const PointerEvent& event : Input::FrameEvents()) {
            if (event.kind == PointerEvent::Kind::Down && !pressedHere_) {
                Unfocus();
                break;
            }
        }
    }
    pressedHere_ = false;
    if (caret && IsFocused()) {
        const double shown = GetScene().GetClock().UnscaledTime() - blinkStart_;
        // One period is 1 s: 1.3 s after the last refresh the remainder is 0.3, so the caret
        // shows; at 1.7 s it is 0.7, so it is hidden.
        caret->SetEnabled(std::fmod(shown, 2 * kBlinkSeconds) < kBlinkSeconds);
    }
}

void TextInput::OnDisable() {
    Unfocus();
}

void TextInput::OnDestroy() {
    if (UIEventListener* listener = listener_.Get()) {
        listener->onPress.Remove(pressToken_);
        listener->onClick.Remove(clickToken_);
    }
}

void TextInput::Commit(std::string_view text) {
    std::size_t room = std::u32string::npos;
    if (characterLimit > 0) {
        const std::size_t used = utf8::Length(value_);
        const auto limit = static_cast<std::size_t>(characterLimit);
        // With a limit of 10 and 8 used, 2 more fit. A value already over a lowered limit gives 0
        // instead of wrapping round.
        room = used < limit ? limit - used : 0;
    }
    value_ += Clean(text, room);
    composition_.clear();
    Refresh();
}

void TextInput::SetComposition(std::string_view text) {
    // Not held to characterLimit; the cut comes when the text is committed.
    composition_ = Clean(text, std::u32string::npos);
    Refresh();
}

bool TextInput::HandleKey(int key) {
    if (!composition_.empty()) return false;
    switch (key) {
        case SDLK_BACKSPACE: DeleteLastCodePoint(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Submit(); return true;
        default: return false;
    }
}

// The value is always valid UTF-8 (Clean re-encodes it), so its last code point starts at the last byte
// that is not a continuation byte.
void TextInput::DeleteLastCodePoint() {
    // "aé" is 3 bytes: the loop steps back over the continuation byte to 2, the next line over the
    // lead byte to 1, leaving "a". An empty value stays empty.
    std::size_t end = value_.size();
    while (end > 0 && (static_cast<unsigned char>(value_[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0) --end;
    value_.resize(end);
    Refresh();
}

void TextInput::Submit() {
    const std::string submitted = value_;  // a subscriber may change the value
    // Before the event, so a subscriber can focus this field or another without having that undone
    // here.
    Unfocus();
    onSubmit(submitted);
}

// Found when first needed, so the field does not depend on the order its node's parts were added in.
void TextInput::FindParts() {
    Node& node = GetNode();
    if (!label) label = node.GetComponentInChildren<Label>();
    if (!label) {
        Log::Error("TextInput: node \"{}\" has no Label to show its text", node.Name());
        return;
    }
    if (!caret) {
        auto& bar = label->GetNode().CreateChild("Caret")->AddComponent<CaretBar>();
        bar.width = kCaretWidth;
        bar.color = label->color;
        // One deeper than the label, so it is drawn over the text within the same panel.
        bar.depth = label->depth + 1;
        bar.SetEnabled(false);
        caret = &bar;
    }
}

void TextInput::Refresh() {
    // SetValue may come before the first focus, so the label is looked up here too. Without one
    // the value is still kept.
    if (!label) label = GetNode().GetComponentInChildren<Label>();
    if (!label) return;
    // What was typed is shown as typed: brackets in it are text, not colour markup.
    std::string shown = EscapeMarkup(value_);
    // With the default colour, a composition "ni" is appended as [4A90E2]ni[-].
    if (!composition_.empty())
        shown +=
            fmt::format("[{:02X}{:02X}{:02X}]{}[-]", ToByte(compositionColor.r), ToByte(compositionColor.g),
                        ToByte(compositionColor.b), EscapeMarkup(composition_));
    // Must precede PlaceCaret, which measures the label's printed size.
    label->SetText(std::move(shown));
    if (!caret) return;
    if (!IsFocused()) {
        caret->SetEnabled(false);
        return;
    }
    PlaceCaret();
    // Typing shows the caret at once and starts its blink afresh.
    blinkStart_ = GetScene().GetClock().UnscaledTime();
    caret->SetEnabled(true);
}

// In the label node's local units: the caret's node is meant to be a child of the label's.
void TextInput::PlaceCaret() const {
    const Extent printed = label->printedSize();
    const Rect area = label->LocalRect();
    // The right end of the text: a centred label from x -100, 200 wide with 60 printed, gives -100
    // + 0.5 * 140 + 60 = 30.
    const float right =
        area.x + ColumnFraction(label->alignment) * (area.width - printed.width) + printed.width;
    // Here y grows upwards, so this counts down from the area's top to the middle of the printed
    // block.
    const float middle = area.y + area.height - RowFraction(label->pivot) * (area.height - printed.height) -
                         printed.height / 2;
    caret->height = label->fontSize;
    caret->GetNode().SetLocalPosition({right + caret->width / 2, middle, 0});
}

void TextInput::TellInputMethodWhere() const {
    const Camera* camera = Camera::Main();
    if (!camera || !label) return;
    const Rect world = Widget::WorldBounds(label->GetNode(), label->LocalRect());
    // World y grows upwards and screen y downwards, so the top left corner is at y + height.
    const ScreenPoint topLeft = camera->WorldToScreen({world.x, world.y + world.height, 0});
    const ScreenPoint bottomRight = camera->WorldToScreen({world.x + world.width, world.y, 0});
    // SDL wants window coordinates; the camera gives device pixels.
    const RenderDevice* device = RenderDevice::Current();
    // At a density of 2, 300 device pixels become 150 window units; with no usable density they
    // pass unchanged.
    const float density = device && device->PixelDensity() > 0 ? device->PixelDensity() : 1.f;
    const auto window = [density](float pixels) { return static_cast<int>(std::lround(pixels / density)); };
    SDL_Rect rect{window(topLeft.x), window(topLeft.y), window(bottomRight.x - topLeft.x),
                  window(bottomRight.y - topLeft.y)};
    SDL_SetTextInputRect(&rect);
}

}  // namespace engine
