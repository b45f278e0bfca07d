#pragma once
// SaveData: what "player_data" keeps: the coins held and the finished levels per stage and group.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct StageProgress {
    // Per group index, the finish flags: character i is "1" when level i of the group is finished.
    std::map<std::int32_t, std::string> category_progress;
};

struct SaveData {
    std::int32_t crystal = 30;
    std::map<std::int32_t, StageProgress> stage_progress;  // per stage id, from its first finished level

    // The stored form: {"crystal":20,"stage_progress":{"1":{"category_progress":{"0":"1101"}}}}, members in
    // this order, no white space, keys as decimal strings in ascending order.
    std::string ToJson() const;
    // Reads the stored form; members it lacks keep the start values, members it does not know are
    // ignored. Nullopt with `problem` saying what is wrong when the text is not JSON or a known member has
    // the wrong shape.
    static std::optional<SaveData> FromJson(std::string_view text, std::string& problem);
};
