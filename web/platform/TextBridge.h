#pragma once
// TextBridge: text typed into the page's input element (with an input method or not) reaches the game as
// SDL text input; the element has the focus while the game has a text field focused.

namespace web {

// Once a frame: gives the page's input element the focus when the game starts text input, and takes it
// away when the game stops.
void SyncTextField();

}  // namespace web
