/*
 * Keeps the daily streak as one small JSON document that is read afresh for each query, so no copy
 * in memory can go stale. Load validates the text through Read and falls back to an empty state;
 * Finish is the one place that advances the run and saves it. Days are compared as plain numbers,
 * so consecutive days differ by exactly 1.
 */
#include "content/DailyRecord.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/PrefsKey.h"
#include "content/StoredJson.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"

namespace {

std::optional<DailyRecord::State> Read(std::string_view text, std::string& problem) {
    const std::optional<nlohmann::json> document = ParseStoredJson(text, problem);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        problem = "the document is not a JSON object";
        return std::nullopt;
    }
    DailyRecord::State state;
    for (const char* field : {"last", "streak", "best"}) {
        // The whole record is rejected if one field is missing or out of range, so no half-read
        // state gets out.
        if (!document->contains(field) || !IsInt32(document->at(field))) {
            problem = std::string("\"") + field + "\" is not a 32-bit integer";
            return std::nullopt;
        }
    }
    state.last = document->at("last").get<std::int32_t>();
    // Negative streaks are raised to 0, and best is never below the streak: a stored streak 5 with
    // best 3 loads as best 5.
    state.streak = std::max(0, document->at("streak").get<std::int32_t>());
    state.best = std::max(state.streak, document->at("best").get<std::int32_t>());
    return state;
}

void Save(const DailyRecord::State& state) {
    const nlohmann::ordered_json document{
        {"last", state.last.value_or(0)}, {"streak", state.streak}, {"best", state.best}};
    engine::Prefs().SetString(PrefsKey::DAILY_RECORD, CompactJson(document));
}

}  // namespace

DailyRecord::State DailyRecord::Load() {
    const std::string text = engine::Prefs().GetString(PrefsKey::DAILY_RECORD);
    if (text.empty()) return {};
    std::string problem;
    if (std::optional<State> state = Read(text, problem)) return *state;
    // The text is copied to the backup entry before the original is deleted below.
    const std::string backup = SetAsideUnreadable(PrefsKey::DAILY_RECORD, text);
    engine::Log::Error(
        "DailyRecord: '{}' cannot be read ({}); its text is kept in the preference entry '{}' and the daily "
        "record starts empty",
        PrefsKey::DAILY_RECORD, problem, backup);
    engine::Prefs().DeleteKey(PrefsKey::DAILY_RECORD);
    return {};
}

void DailyRecord::Finish(CalendarDay today) {
    State state = Load();
    // Also stops a clock set back from overwriting a later finished day.
    if (state.last && *state.last >= today.number) return;
    // With last = 100 and streak 4, finishing on day 101 gives 5, on day 102 gives 1.
    state.streak = state.last && *state.last == today.number - 1 ? state.streak + 1 : 1;
    state.best = std::max(state.best, state.streak);
    state.last = today.number;
    Save(state);
}

bool DailyRecord::FinishedOn(CalendarDay day) {
    // An empty last equals no day, so a fresh record answers false.
    return Load().last == day.number;
}

std::int32_t DailyRecord::CurrentStreak(CalendarDay today) {
    const State state = Load();
    // Yesterday still counts because today's board may yet be finished.
    return state.last && *state.last >= today.number - 1 ? state.streak : 0;
}

std::int32_t DailyRecord::BestStreak() {
    return Load().best;
}
