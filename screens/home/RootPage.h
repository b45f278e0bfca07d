#pragma once
// RootPage: boots the UI: sets the starting layers and issues the first page command.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// On the root page's node, next to its MyPage. Its fields are set before the node becomes active.
class RootPage : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> groupNodes;       // switched off when the node wakes
    std::vector<engine::Ref<engine::Node>> initActiveNodes;  // then switched on

protected:
    void Awake() override;
    // The first frame: the home page, then the chat app's registration.
    void Start() override;
};
