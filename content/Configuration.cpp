/*
 * Looks up a named constant and parses its text on every call; the parser's MalformedCell
 * exception stops here and becomes a log line and nullopt.
 */
#include "content/Configuration.h"

#include "content/CellText.h"
#include "engine/io/Log.h"

namespace Data {

std::optional<std::int32_t> Configuration::IntValue(const std::string& id) {
    const Configuration* constant = Load(id);
    if (!constant) {
        engine::Log::Error("{} has no row '{}'", asset, id);
        return std::nullopt;
    }
    try {
        return ParseIntCell(constant->str);
    } catch (const MalformedCell& problem) {
        engine::Log::Error("{} '{}': {}", asset, id, problem.what());
        return std::nullopt;
    }
}

}  // namespace Data
