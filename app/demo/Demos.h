#pragma once
// Demos: pages the game shows instead of itself (--demo NAME), the living documentation of the UI kit.

#include <string>
#include <string_view>

namespace engine {
class Node;
}

bool IsDemo(std::string_view name);
// The demos' names, joined by ", ", for messages.
std::string DemoList();
// Builds the demo below the UI root. Precondition: IsDemo(name).
void BuildDemo(std::string_view name, engine::Node& uiRoot);
