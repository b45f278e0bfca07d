#pragma once
// Leaderboard: the game's way to the phone's leaderboard service (Game Center on the iPhone).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Installable.h"

namespace engine::platform {

// The local player's sign-in, scores sent to and read from leaderboards named by their ids, the player's
// friends, and the service's own leaderboard screen. Each call with a callback answers through it once,
// on the main thread.
// The process's one is Current(); a phone build or a test Install()s its own (Installable).
class Leaderboard : public Installable<Leaderboard> {
public:
    virtual ~Leaderboard() = default;

    // False where there is no service (the desktop, Android): every call then does nothing and never
    // answers.
    virtual bool Available() const = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                             std::function<void(bool success)> done) = 0;
    // The leaderboard's scores, each in the service's own text form.
    virtual void LoadScores(std::string_view leaderboardId,
                            std::function<void(std::vector<std::string> scores)> done) = 0;
    // The local player's friends as the service knows them now, each in its own text form.
    virtual std::vector<std::string> Friends() const = 0;
    virtual void ShowLeaderboardUI() = 0;

private:
    friend class Installable<Leaderboard>;
    // The desktop's, which Current() gives until another is installed: no service.
    static std::unique_ptr<Leaderboard> Desktop();
};

}  // namespace engine::platform
