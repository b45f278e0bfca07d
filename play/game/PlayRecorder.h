#pragma once
// PlayRecorder: writes the player's statistics as the round on the game page goes: each word found and
// the time spent in rounds.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class OrderWords;

// Sits on the game page beside the round controller it follows (OrderWords::instance when it wakes).
// Time counts while a round is in play, in unscaled seconds; whole seconds are written every
// kFlushSeconds and when the page goes, so a crash loses at most that much.
class PlayRecorder : public engine::Component {
public:
    static constexpr double kFlushSeconds = 5;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Flush();

    engine::Ref<OrderWords> round_;
    double unwritten_ = 0;  // seconds played since the last write
};
