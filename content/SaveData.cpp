/*
 * Turns the save data into its JSON text and back. Reading lets ParseStoredJson bound and parse
 * the text, then walks from the document to the stages to their groups, stopping at the first
 * wrong member with the reason in `problem`. The readers fill a SaveData local to FromJson, so a
 * failure halfway hands no partial progress to the caller. Writing walks the same maps and hands
 * the finished tree to CompactJson.
 */
#include "content/SaveData.h"

#include <charconv>
#include <system_error>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/StoredJson.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The whole key must be one number that fits in 32 bits, hence the test that parsing stopped at
// the end: "12" gives 12, while "", "12a", "+1" and "3000000000" give nullopt. Leading zeros and a
// minus sign pass, so "01" gives 1.
std::optional<std::int32_t> DecimalKey(std::string_view key) {
    std::int32_t value = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// Each reader returns false with `problem` naming the member that is wrong.
bool ReadCategoryProgress(const json& groups, std::string_view where, StageProgress& progress,
                          std::string& problem) {
    if (!groups.is_object()) {
        problem = fmt::format("{} is not an object", where);
        return false;
    }
    for (const auto& [key, flags] : groups.items()) {
        const std::optional<std::int32_t> group = DecimalKey(key);
        if (!group || !flags.is_string()) {
            problem = fmt::format("{} member \"{}\" is not a group index with a flag string", where, key);
            return false;
        }
        // The flags are stored as found; neither their length nor their characters are checked
        // here.
        progress.category_progress[*group] = flags.get<std::string>();
    }
    return true;
}

bool ReadStageProgress(const json& stages, SaveData& data, std::string& problem) {
    if (!stages.is_object()) {
        problem = "stage_progress is not an object";
        return false;
    }
    for (const auto& [key, stage] : stages.items()) {
        const std::optional<std::int32_t> id = DecimalKey(key);
        if (!id || !stage.is_object()) {
            problem = fmt::format("stage_progress member \"{}\" is not a stage id with an object", key);
            return false;
        }
        // Creates the entry even when the stage object has no category_progress, so such a stage
        // loads with an empty group map.
        StageProgress& progress = data.stage_progress[*id];
        if (const auto groups = stage.find("category_progress"); groups != stage.end()) {
            const std::string where = fmt::format("stage_progress.\"{}\".category_progress", key);
            if (!ReadCategoryProgress(*groups, where, progress, problem)) return false;
        }
    }
    return true;
}

}  // namespace

std::string SaveData::ToJson() const {
    // ordered_json keeps insertion order, so stages follow the map's numeric order, 2 before 10;
    // plain json would sort the keys as text and put "10" before "2".
    ordered_json stages = ordered_json::object();
    for (const auto& [id, progress] : stage_progress) {
        ordered_json groups = ordered_json::object();
        for (const auto& [group, flags] : progress.category_progress) groups[std::to_string(group)] = flags;
        ordered_json stage = ordered_json::object();
        stage["category_progress"] = std::move(groups);
        stages[std::to_string(id)] = std::move(stage);
    }
    ordered_json document = ordered_json::object();
    document["crystal"] = crystal;
    document["stage_progress"] = std::move(stages);
    return CompactJson(document);
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string& problem) {
    const std::optional<json> document = ParseStoredJson(text, problem);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        problem = "the document is not a JSON object";
        return std::nullopt;
    }
    SaveData data;
    if (const auto crystal = document->find("crystal"); crystal != document->end()) {
        // Checked before get, which would convert a fraction or a too large number without
        // complaint.
        if (!IsInt32(*crystal)) {
            problem = "crystal is not a 32-bit integer";
            return std::nullopt;
        }
        data.crystal = crystal->get<std::int32_t>();
    }
    if (const auto stages = document->find("stage_progress"); stages != document->end()) {
        if (!ReadStageProgress(*stages, data, problem)) return std::nullopt;
    }
    return data;
}
