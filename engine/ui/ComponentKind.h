#pragma once
// Which of a node's components are widgets and panels, found without a dynamic_cast each time: the draw pass
// asks this of every component of every node above every widget, every frame, and the casts (which compare
// type names as strings) were a tenth of a frame.

#include "engine/scene/Node.h"

namespace engine {

class Panel;
class Widget;

// nullptr when the component is no widget.
Widget* AsWidget(Component& component);
// The first widget and the first panel on the node, as Node::GetComponent finds them.
Widget* FirstWidget(const Node& node);
Panel* FirstPanel(const Node& node);

}  // namespace engine
