/*
 * Counts found words through the round's onJudgeRight event and gathers frame time while the round
 * has rules; whole seconds then go to PlayStats at the flush interval or on disable.
 */
#include "play/game/PlayRecorder.h"

#include <cmath>

#include "content/PlayStats.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "play/round/OrderWords.h"

void PlayRecorder::Awake() {
    round_ = OrderWords::instance;
    if (!round_) {
        engine::Log::Error("PlayRecorder: no round controller to follow; nothing is recorded");
        return;
    }
    round_->onJudgeRight.Add([](const std::vector<int>&) { PlayStats::Add(PlayStats::Count::WordsFound); });
}

void PlayRecorder::Update() {
    if (!round_ || !round_->rules) return;
    unwritten_ += GetScene().GetClock().UnscaledDeltaTime();
    if (unwritten_ >= kFlushSeconds) Flush();
}

void PlayRecorder::OnDisable() {
    Flush();
}

// Only whole seconds are written; the rest waits for the next write.
void PlayRecorder::Flush() {
    const double whole = std::floor(unwritten_);
    if (whole < 1) return;
    PlayStats::Add(PlayStats::Count::SecondsPlayed, static_cast<std::int32_t>(whole));
    // Subtracting keeps the fraction: 5.3 gathered seconds write 5 and leave 0.3 for the next
    // flush.
    unwritten_ -= whole;
}
