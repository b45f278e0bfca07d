/*
 * Collects the scene into a JSON object and can write it to a file. Build walks the top-level
 * nodes and AddNode recurses through their children, appending them to one flat array; AddWidget
 * fills in the geometry and colour for nodes that have a widget. Nothing is cached here, so the
 * values are those at the moment of the call, and the main camera, when there is one, supplies the
 * screen coordinates.
 */
#include "engine/automation/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/automation/NodePath.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

using nlohmann::json;

// Panels that do not clip report a clip rectangle wider than any screen.
constexpr float kUnclipped = 1e20f;

// Works in double so that a float such as 0.1 prints as 0.1, without the digits that widening
// adds.
double Round(double value) {
    return std::round(value * 100) / 100;
}

json RectJson(float x, float y, float width, float height) {
    return {{"x", Round(x)}, {"y", Round(y)}, {"width", Round(width)}, {"height", Round(height)}};
}

// Clamping keeps a channel to two digits; 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string Hex(Color color) {
    const auto byte = [](float channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
    };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

void AddWidget(const Widget& widget, json& entry) {
    const Rect world = widget.WorldRect();
    entry["rect"] = RectJson(world.x, world.y, world.width, world.height);
    if (const Camera* camera = Camera::Main()) {
        // World y grows upward, so the top edge is y + height; screen y grows downward, which
        // makes the height below a positive difference.
        const ScreenPoint topLeft = camera->WorldToScreen({world.x, world.y + world.height, 0});
        const ScreenPoint bottomRight = camera->WorldToScreen({world.x + world.width, world.y, 0});
        entry["screenRect"] =
            RectJson(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    }
    if (const Panel* panel = Panel::Find(widget.GetNode())) {
        const Rect clip = panel->FinalClipRect();
        if (clip.width < kUnclipped) entry["clip"] = RectJson(clip.x, clip.y, clip.width, clip.height);
    }
    entry["color"] = Hex(widget.color);
    entry["alpha"] = Round(widget.FinalAlpha());
}

void AddNode(const Node& node, json& nodes) {
    json entry = {{"path", NodePath::Of(node)}, {"name", node.Name()}, {"active", node.ActiveInHierarchy()}};
    json components = json::array();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        components.push_back(std::string(node.ComponentAt(i).TypeName()));
    entry["components"] = std::move(components);
    if (const Widget* widget = node.GetComponent<Widget>()) AddWidget(*widget, entry);
    if (const Label* label = node.GetComponent<Label>()) entry["text"] = label->plainText();
    if (const Sprite* sprite = node.GetComponent<Sprite>()) entry["sprite"] = sprite->spriteName;
    // Stored before the recursion, so a parent precedes its children in the array.
    nodes.push_back(std::move(entry));
    for (std::size_t i = 0; i < node.ChildCount(); ++i) AddNode(*node.GetChild(i), nodes);
}

}  // namespace

json SceneDump::Build(const Scene& scene) {
    json nodes = json::array();
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i) AddNode(*scene.TopLevelAt(i), nodes);
    // May be null: pixelsPerUnit then falls back to 1 and widgets get no screenRect.
    const Camera* camera = Camera::Main();
    return {{"time", std::round(scene.GetClock().UnscaledTime() * 1000) / 1000},
            {"frame", scene.GetClock().FrameCount()},
            {"screen", {{"width", Screen::Width()}, {"height", Screen::Height()}}},
            {"pixelsPerUnit", camera ? camera->PixelsPerUnit() : 1.f},
            {"nodes", std::move(nodes)}};
}

bool SceneDump::Write(const Scene& scene, const std::filesystem::path& file) {
    // Opening with trunc drops the old content before the new dump is built.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << Build(scene).dump(1) << '\n';
    if (!out) {
        Log::Error("SceneDump: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
