#pragma once
// WidgetGallery: one page showing every widget of the UI kit, with Chinese text (--demo widgets).

namespace engine {
class Node;
}

// Builds the page as "Gallery" below the UI root, laid out on the 720×1280 design. The names of its
// nodes are part of its contract: scripts, tests and the benchmark address them by path
// ("UI Root/Gallery/Controls/Toggle"), so rename them only together with those.
void BuildWidgetGallery(engine::Node& uiRoot);
