#pragma once
// Demos: pages the game shows instead of itself (--demo NAME), the living documentation of the UI kit.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

// What the command line asks of a demo that opens a round.
struct DemoSettings {
    std::optional<int> stage, group, level;
    std::optional<std::string> category, size;
    std::optional<std::string> word;
};

bool IsDemo(std::string_view name);
// The demos' names, joined by ", ", for messages.
std::string DemoList();
// Builds the demo below the UI root. Precondition: IsDemo(name).
void BuildDemo(std::string_view name, engine::Node& uiRoot, const DemoSettings& settings = {});
