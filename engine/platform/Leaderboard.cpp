/*
 * Supplies the leaderboard that stands in until another is installed: it reports itself
 * unavailable, lists no friends and drops each request with its callback uncalled, so code that
 * waits for an answer has to check Available() first.
 */
#include "engine/platform/Leaderboard.h"

namespace engine::platform {
namespace {

// The desktop has no leaderboard service.
class NoLeaderboardService final : public Leaderboard {
public:
    bool Available() const override { return false; }
    bool IsAuthenticated() const override { return false; }
    void Authenticate(std::function<void(bool)>) override {}
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)>) override {}
    void LoadScores(std::string_view, std::function<void(std::vector<std::string>)>) override {}
    std::vector<std::string> Friends() const override { return {}; }
    void ShowLeaderboardUI() override {}
};

}  // namespace

std::unique_ptr<Leaderboard> Leaderboard::Desktop() {
    return std::make_unique<NoLeaderboardService>();
}

}  // namespace engine::platform
