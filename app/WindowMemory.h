#pragma once
// WindowMemory: the window's size and position, kept in the preference store from one run to the next.

#include <optional>

#include "engine/render/RenderDevice.h"

namespace WindowMemory {

// The placement saved last; nullopt when none was, or when one of its keys is missing.
std::optional<engine::WindowPlacement> Load();
void Save(const engine::WindowPlacement& placement);

}  // namespace WindowMemory
