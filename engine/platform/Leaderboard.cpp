/*
 * Keeps the process's one Leaderboard in a static slot that is filled on first use and refilled by
 * Install, so Current has an object to return.
 */
#include "engine/platform/Leaderboard.h"

namespace engine::platform {
namespace {

// The desktop has no leaderboard service.
class NoLeaderboardService final : public Leaderboard {
public:
    bool Available() const override { return false; }
    bool IsAuthenticated() const override { return false; }
    // The callback is discarded uncalled, so a caller that waits for the answer must check
    // Available first.
    void Authenticate(std::function<void(bool)>) override {}
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)>) override {}
    void LoadScores(std::string_view, std::function<void(std::vector<std::string>)>) override {}
    std::vector<std::string> Friends() const override { return {}; }
    void ShowLeaderboardUI() override {}
};

std::unique_ptr<Leaderboard>& Installed() {
    static std::unique_ptr<Leaderboard> installed = std::make_unique<NoLeaderboardService>();
    return installed;
}

}  // namespace

Leaderboard& Leaderboard::Current() {
    return *Installed();
}

void Leaderboard::Install(std::unique_ptr<Leaderboard> leaderboard) {
    // Replacing the service destroys the old one, and references taken from Current earlier
    // dangle.
    Installed() = leaderboard ? std::move(leaderboard) : std::make_unique<NoLeaderboardService>();
}

}  // namespace engine::platform
