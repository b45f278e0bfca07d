#pragma once
// TextInput: a one-line text field fed by the platform's text input, input methods included.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

union SDL_Event;

namespace engine {

class Label;
class UIEventListener;
class Widget;

// The node needs a BoxCollider2D. A click focuses the field: SDL is told where it is
// (SDL_SetTextInputRect, so the input method's window opens next to it) and starts text input; a press
// anywhere else, Enter, or the node going inactive ends the focus and stops text input. While focused,
// the label shows the text followed by the input method's composition in compositionColor, and the
// caret blinks after it. Committed text is appended (control characters dropped) up to
// characterLimit code points; Backspace removes the last code point. While a composition is open, the
// input method owns Backspace and Enter. At most one field is focused at a time.
// A copy starts unfocused and without onSubmit subscribers.
class TextInput : public Component {
public:
    Ref<Label> label;        // shows the text; when empty, the first Label on or below the node
    Ref<Widget> caret;       // when empty, made below the label at the first focus
    int characterLimit = 0;  // in code points; 0: no limit
    Color compositionColor = Color::FromBytes(0x4A, 0x90, 0xE2);

    // Raised with the value when Enter submits it, after the focus has ended.
    Event<const std::string&> onSubmit;

    TextInput() = default;
    TextInput(const TextInput& other);
    ~TextInput() override = default;

    const std::string& value() const { return value_; }
    // Replaces the text (UTF-8), cut to characterLimit.
    void SetValue(std::string_view text);
    // What the input method is composing, not yet part of the value.
    const std::string& composition() const { return composition_; }

    bool IsFocused() const;
    void Focus();
    void Unfocus();

    // The focused field, if any.
    static TextInput* Focused();
    // Gives SDL_TEXTINPUT, SDL_TEXTEDITING(_EXT) and the Backspace and Enter key presses to the focused
    // field; true when it took the event. The text of SDL_TEXTEDITING_EXT is freed here in every case.
    static bool HandleEvent(const SDL_Event& event);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindParts();
    void Commit(std::string_view text);
    void SetComposition(std::string_view text);
    bool HandleKey(int key);
    void DeleteLastCodePoint();
    void Submit();
    void Refresh();
    void PlaceCaret() const;
    void TellInputMethodWhere() const;

    std::string value_;
    std::string composition_;
    double blinkStart_ = 0;     // unscaled time the caret last became visible
    bool pressedHere_ = false;  // a pointer went down on this field in the current frame
    Ref<UIEventListener> listener_;
    Event<>::Token pressToken_ = 0, clickToken_ = 0;
};

}  // namespace engine
