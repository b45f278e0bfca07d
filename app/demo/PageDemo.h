#pragma once
// PageDemo: a few pages and a pop-up that switch with every transition of the page framework (--demo pages).

namespace engine {
class Node;
}

// Builds the root page "Pages" below the UI root and switches it to "Home". The other pages are
// templates, copied in when first asked for. Every button is a MyButton issuing one kind of command;
// the buttons are "Button" nodes from the top down ("UI Root/Pages/Home/Button[2]"; a card's one is
// "UI Root/Pages/Settings/Card/Button"), for scripts.
void BuildPageDemo(engine::Node& uiRoot);
