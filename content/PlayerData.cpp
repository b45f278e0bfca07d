/*
 * Holds the player's progress in data_ and writes the whole of it back to one preference entry
 * after each change. Finished levels are kept as a flag string per stage and group; group, stage
 * and star results are worked out from those flags and the content tables at each query, not
 * stored. The changing methods load first, while the const queries read data_ as it stands, so
 * loading has to come before them.
 */
#include "content/PlayerData.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/LevelFlags.h"
#include "base/NotificationCenter.h"
#include "content/GameData.h"
#include "content/PrefsKey.h"
#include "content/Stage.h"
#include "content/StoredJson.h"
#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"

namespace {

// Whole for any progress a player makes, short enough for one log line.
constexpr std::size_t kDebugLogBytes = 4096;

// The stage when category_index is one of its groups.
const Data::Stage* StageWithGroup(int stage_id, int category_index) {
    const Data::Stage* stage = Data::Stage::Load(stage_id);
    if (!stage || category_index < 0 || static_cast<std::size_t>(category_index) >= stage->category.size())
        return nullptr;
    return stage;
}

int LevelCount(int stage_id, int category_index) {
    return GameData::Instance().GetCatagoryLevelCount(stage_id, category_index);
}

// A document over the size cap may still hold the whole progress beside something large that this version
// never wrote: the members SaveData reads are taken from it, the rest is dropped unbuilt.
std::optional<SaveData> KnownMembersOf(std::string_view text, std::string& problem) {
    // Only these two members survive, so a new member of SaveData has to be added to this list as
    // well.
    const std::optional<nlohmann::json> known =
        ParseStoredMembers(text, {"crystal", "stage_progress"}, problem);
    if (!known) return std::nullopt;
    // Goes back through FromJson so that the salvaged members pass the same checks as a normal
    // document.
    return SaveData::FromJson(known->dump(), problem);
}

}  // namespace

void PlayerData::Load() {
    // Set first because the recovery paths below call Save, which calls EnsureLoaded and must find
    // the data already marked as loaded.
    loaded_ = true;
    const std::string text = engine::Prefs().GetString(PrefsKey::PLAYER_DATA);
    if (text.empty()) return;
    if (debugLog) engine::Log::Debug("load: {}", engine::Excerpt(text, kDebugLogBytes));
    std::string problem;
    if (std::optional<SaveData> stored = SaveData::FromJson(text, problem)) {
        data_ = std::move(*stored);
        return;
    }
    // The copy is made before either recovery path, as both overwrite the entry through Save.
    const std::string backup = SetAsideUnreadable(PrefsKey::PLAYER_DATA, text);
    if (text.size() > kMaxStoredJsonBytes) {
        if (std::optional<SaveData> known = KnownMembersOf(text, problem)) {
            engine::Log::Warning(
                "PlayerData :: '{}' is {} bytes, over the {} a stored document may hold; the progress is "
                "read from its \"crystal\" and \"stage_progress\", the whole text is kept in the preference "
                "entry '{}'",
                PrefsKey::PLAYER_DATA, text.size(), kMaxStoredJsonBytes, backup);
            data_ = std::move(*known);
            // Writes the reduced document back, so the next start reads it without the salvage.
            Save();
            return;
        }
    }
    engine::Log::Error(
        "PlayerData :: '{}' cannot be read ({}); its text is kept in the preference entry '{}' "
        "and play goes on from the start values",
        PrefsKey::PLAYER_DATA, problem, backup);
    data_ = SaveData{};
    Save();
}

void PlayerData::Save() {
    EnsureLoaded();
    const std::string text = data_.ToJson();
    engine::Prefs().SetString(PrefsKey::PLAYER_DATA, text);
    if (debugLog) engine::Log::Debug("save: {}", engine::Excerpt(text, kDebugLogBytes));
}

void PlayerData::Crystal(std::int32_t value) {
    EnsureLoaded();
    const std::int32_t old = data_.crystal;
    // The new value is stored and saved before observers are told, so one that reads it back sees
    // the new amount. They are told even when old and new are equal.
    data_.crystal = value;
    Save();
    NotificationCenter::Instance().Notify(NotificationID::CRYSTAL_CHANGE, old, value);
}

// Stars are derived from finished groups: each threshold in levels_add_star that has been reached
// gives one. With thresholds 1, 3, 5 and 3 finished groups, a stage gives 2 stars. Stages missing
// from the table add nothing.
int PlayerData::StarNum() const {
    int stars = 0;
    for (const auto& [stage_id, progress] : data_.stage_progress) {
        const Data::Stage* stage = Data::Stage::Load(stage_id);
        if (!stage) continue;
        const int finished = GetCategoryFinishNum(stage_id);
        stars +=
            static_cast<int>(std::count_if(stage->levels_add_star.begin(), stage->levels_add_star.end(),
                                           [finished](std::int32_t needed) { return needed <= finished; }));
    }
    return stars;
}

// Returns true only when the level becomes finished by this call; a repeat or an unknown level
// returns false and saves nothing.
bool PlayerData::SetFinish(int stage_id, int category_index, int level_index) {
    EnsureLoaded();
    if (!StageWithGroup(stage_id, category_index)) return false;
    if (level_index < 0 || level_index >= LevelCount(stage_id, category_index)) return false;
    // The indexing creates missing stage and group entries, which is why the range checks come
    // first.
    std::string& flags = data_.stage_progress[stage_id].category_progress[category_index];
    const auto position = static_cast<std::size_t>(level_index);
    if (LevelFlags::IsOn(flags, position)) return false;
    flags = LevelFlags::Set(flags, position, true);
    Save();
    return true;
}

// Checks against the tables before the flags, so a stored flag past the end of the group does not
// count.
bool PlayerData::IsLevelFinish(int stage_id, int category_index, int level_index) const {
    if (!StageWithGroup(stage_id, category_index)) return false;
    if (level_index < 0 || level_index >= LevelCount(stage_id, category_index)) return false;
    const std::string* flags = Flags(stage_id, category_index);
    return flags && LevelFlags::IsOn(*flags, static_cast<std::size_t>(level_index));
}

bool PlayerData::IsCategoryFinish(int stage_id, int category_index) const {
    if (!StageWithGroup(stage_id, category_index)) return false;
    const std::string* flags = Flags(stage_id, category_index);
    // A group without a stored entry is unfinished. The test is >= so that a group still counts as
    // finished when more flags are on than the table now has levels.
    return flags && LevelFlags::Count(*flags) >= LevelCount(stage_id, category_index);
}

bool PlayerData::IsStageFinish(int stage_id) const {
    const Data::Stage* stage = Data::Stage::Load(stage_id);
    // Without this check a stage that has no groups would count as finished before being played.
    if (!stage || !data_.stage_progress.contains(stage_id)) return false;
    for (std::size_t group = 0; group < stage->category.size(); ++group) {
        if (!IsCategoryFinish(stage_id, static_cast<int>(group))) return false;
    }
    return true;
}

float PlayerData::GetLevelFinishProgress(int stage_id, int category_index) const {
    if (!StageWithGroup(stage_id, category_index)) return 0;
    const int levels = LevelCount(stage_id, category_index);
    const std::string* flags = Flags(stage_id, category_index);
    // Keeps the division below from a zero level count.
    if (levels <= 0 || !flags) return 0;
    // Capped because flags can outnumber levels: 6 flags on for 5 levels gives 1.0, not 1.2.
    return std::min(1.0f, static_cast<float>(LevelFlags::Count(*flags)) / static_cast<float>(levels));
}

int PlayerData::GetCategoryFinishNum(int stage_id) const {
    const Data::Stage* stage = Data::Stage::Load(stage_id);
    if (!stage) return 0;
    int finished = 0;
    for (std::size_t group = 0; group < stage->category.size(); ++group) {
        if (IsCategoryFinish(stage_id, static_cast<int>(group))) ++finished;
    }
    return finished;
}

// Looks up without creating entries, so queries leave the progress unchanged. The pointer leads
// into data_ and must not be kept across a load, which may replace it; nullptr means nothing is
// stored for the group.
const std::string* PlayerData::Flags(int stage_id, int category_index) const {
    const auto stage = data_.stage_progress.find(stage_id);
    if (stage == data_.stage_progress.end()) return nullptr;
    const auto flags = stage->second.category_progress.find(category_index);
    return flags == stage->second.category_progress.end() ? nullptr : &flags->second;
}
