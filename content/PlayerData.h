#pragma once
// PlayerData: the player's coins and finished main-mode levels, and the stars they earn, kept in
// "player_data".

#include <cstdint>

#include "base/Singleton.h"
#include "content/SaveData.h"

// Main thread only. Starts from the start values (30 coins, nothing finished) until Load runs; every
// change is written through to the preference store at once. Levels are addressed by stage id, group
// index and index within the group; out-of-range addresses make queries false or 0.
class PlayerData : public Singleton<PlayerData> {
public:
    // Writes "load: <text>" and "save: <text>" lines.
    static inline bool debugLog = false;

    // Replaces the save data by the stored one. Text that cannot be read is copied to a backup entry
    // first (logged as an error naming it), and play goes on from the start values, saved at once.
    void Load();
    void Save();

    std::int32_t Crystal() const { return data_.crystal; }
    // Stores and saves the new balance, then posts CRYSTAL_CHANGE with the old and the new balance.
    void Crystal(std::int32_t value);

    // One star per entry of a stage's levels_add_star that its finished group count reaches, summed over
    // the stages with progress; recomputed on each call.
    int StarNum() const;

    // Marks a level finished and saves; false, saving nothing, when it was finished already or the
    // address is out of range.
    bool SetFinish(int stage_id, int category_index, int level_index);
    bool IsLevelFinish(int stage_id, int category_index, int level_index) const;
    // At least as many "1" flags as the group has levels.
    bool IsCategoryFinish(int stage_id, int category_index) const;
    bool IsStageFinish(int stage_id) const;
    // The finished share of the group, from 0 to 1.
    float GetLevelFinishProgress(int stage_id, int category_index) const;
    int GetCategoryFinishNum(int stage_id) const;

    const SaveData& saveData() const { return data_; }

private:
    friend class Singleton<PlayerData>;
    PlayerData() = default;

    // A change made before Load would be saved over the stored progress: every write reads it first.
    void EnsureLoaded() {
        if (!loaded_) Load();
    }
    // Nullptr when the stage has no progress entry or the group no flags.
    const std::string* Flags(int stage_id, int category_index) const;

    SaveData data_;
    bool loaded_ = false;
};
