#pragma once
// RecordingLeaderboard: a leaderboard service that is there, writes down what the game asks of it, and
// answers when the test says.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Leaderboard.h"

namespace platformtest {

class RecordingLeaderboard final : public engine::platform::Leaderboard {
public:
    // Installs a recorder as the process's service; it stays the test's until another is installed.
    static RecordingLeaderboard& Install() {
        auto recorder = std::unique_ptr<RecordingLeaderboard>(new RecordingLeaderboard);
        RecordingLeaderboard& installed = *recorder;
        Leaderboard::Install(std::move(recorder));
        return installed;
    }

    bool authenticated = false;
    std::vector<std::string> friends;
    // "Authenticate", "ReportScore <score> <id>", "LoadScores <id>", "ShowLeaderboardUI".
    std::vector<std::string> calls;
    // The answers of the last call of each kind.
    std::function<void(bool)> answerAuthentication;
    std::function<void(bool)> answerReport;
    std::function<void(std::vector<std::string>)> answerScores;

    bool Available() const override { return true; }
    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(std::function<void(bool)> done) override {
        calls.push_back("Authenticate");
        answerAuthentication = std::move(done);
    }
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool)> done) override {
        calls.push_back("ReportScore " + std::to_string(score) + " " + std::string(leaderboardId));
        answerReport = std::move(done);
    }
    void LoadScores(std::string_view leaderboardId,
                    std::function<void(std::vector<std::string>)> done) override {
        calls.push_back("LoadScores " + std::string(leaderboardId));
        answerScores = std::move(done);
    }
    std::vector<std::string> Friends() const override { return friends; }
    void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboardUI"); }

private:
    RecordingLeaderboard() = default;
};

}  // namespace platformtest
