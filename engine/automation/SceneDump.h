#pragma once
// SceneDump: the scene as JSON, so scripts and tests can read what is where on the screen.

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Scene.h"

namespace engine {

// {"time": unscaled seconds, "frame": n, "screen": {"width", "height"} (device pixels),
//  "pixelsPerUnit": device pixels per design unit, "nodes": [...]} with every node, depth first, as
//  {"path", "name", "active" (in the hierarchy), "components": [type names]} and, for a node with a
//  widget, "rect" (design units: x, y of the lower left corner, y up, origin at the screen's centre),
//  "screenRect" (device pixels: x, y of the upper left corner, y down), "clip" (design units, only below a
//  clipping panel: the part of the screen it can show in), "color" ("RRGGBB") and "alpha" (the final
//  alpha it is drawn with); a label adds "text" (markup stripped), a sprite "sprite".
// Lengths and alpha are rounded to 1/100, the time to 1/1000.
struct SceneDump {
    static nlohmann::json Build(const Scene& scene);
    // False, after logging why, when the file cannot be written.
    static bool Write(const Scene& scene, const std::filesystem::path& file);
};

}  // namespace engine
