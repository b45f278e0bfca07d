#pragma once
// UIEventListener: the pointer events of one node, for any component that wants to hear them.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Node.h"

namespace engine {

// The node needs a live BoxCollider2D to be hit. Events (raised by the EventRouter):
//   onPress(node, true)   the pointer went down on the node; onPress(node, false) when that pointer is
//                         released, wherever it then is;
//   onClick(node)         released over the node it went down on, never having left it;
//   onDragOver(node, dragged)  a held pointer entered the node (dragged: the node it went down on, nullptr
//                              when it went down on none; the pressed node itself when coming back to it);
//   onDragOut(node, dragged)   a held pointer left the node;
//   onHover(node, true/false)  the mouse, with no button held, came over the node or left it (also when
//                              a press begins); fingers never hover.
// The release and the drag-out that pair with a press or a drag-over still reach a node deactivated in
// between; a destroyed node hears nothing more. Callbacks run whether the listener is enabled or not.
class UIEventListener : public Component {
public:
    UIEventListener() = default;
    // A copy (an instantiated page) starts with no subscribers: the callbacks belong to whoever
    // subscribed on the original and would act on the original's objects.
    UIEventListener(const UIEventListener& other) : Component(other) {}

    Event<Node&, bool> onPress;
    Event<Node&> onClick;
    Event<Node&, Node*> onDragOver;
    Event<Node&, Node*> onDragOut;
    Event<Node&, bool> onHover;

    // The node's listener, added when it has none.
    static UIEventListener& Get(Node& node);
};

}  // namespace engine
