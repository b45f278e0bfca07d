#pragma once
// AdBridgeInfo: one known ad network: its symbol, whether this build enables it, and its bridge type.

#include <string>
#include <utility>

#include "ads/AdBridgeBase.h"
#include "engine/scene/Node.h"

struct AdBridgeInfo {
    // Adds a bridge of the network's type to a node.
    using BridgeType = AdBridgeBase& (*)(engine::Node& node);

    std::string name;
    bool enabled = false;
    BridgeType clazz = nullptr;

    template <class Bridge>
    static AdBridgeInfo Of(std::string name, bool enabled) {
        return {std::move(name), enabled,
                [](engine::Node& node) -> AdBridgeBase& { return node.AddComponent<Bridge>(); }};
    }
};
