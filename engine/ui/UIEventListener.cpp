/*
 * Finds a node's listener or adds one, so repeated calls share it.
 */
#include "engine/ui/UIEventListener.h"

namespace engine {

UIEventListener& UIEventListener::Get(Node& node) {
    if (auto* listener = node.GetComponent<UIEventListener>()) return *listener;
    return node.AddComponent<UIEventListener>();
}

}  // namespace engine
