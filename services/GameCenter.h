#pragma once
// GameCenter: the product's leaderboards on the iPhone's leaderboard service, with a debug panel to try
// them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ImGuiLayer;
namespace platform {
class Leaderboard;
}
}  // namespace engine

// Static from the callers' side; each operation reaches engine::platform::Leaderboard, and where that
// service is missing (everywhere but the iPhone) it writes one trace line and does nothing else. The
// trace lines and the service's answers are debug lines, written only while the instance's debugLog is
// on. A GameCenter placed in the scene becomes the instance when it starts and then signs the player in
// (Init). Main thread only.
//
// The debug panel, drawn while debugUI is on: one control per bare window, in device pixels
// (x, y, width × height):
//     button "ShowLeaderboardUI"  100, 100, 200 × 100   ShowLeaderboardUI()
//     text field bound to score   400,  50, 200 × 40
//     button "ReportScore"        400, 100, 200 × 100   ReportScore(score, 0) when score is a whole number
//     button "LoadScores"         100, 220, 200 × 100   LoadScores(0)
//     button "ShowFriends"        400, 220, 200 × 100   Friends()
class GameCenter : public engine::Component {
public:
    // The product's leaderboard ids; the debug panel uses the first.
    std::vector<std::string> leaderboardIDs;
    bool debugLog = true;
    bool debugUI = false;
    // The debug panel's score field; "ReportScore" sends it when it is a whole number.
    std::string score = "0";

    // Writes whether the local player is signed in, and signs them in when not.
    static void Init();
    static void ShowLeaderboardUI();
    // `index` picks the leaderboard from the instance's leaderboardIDs; one that is not there is
    // logged and nothing is sent.
    static void ReportScore(int score, int index);
    static void LoadScores(int index);
    // Writes the local player's friends.
    static void Friends();

    // The layer the debug panel draws on, from whoever owns it; nullptr takes the panel off, and must
    // come before that layer is destroyed. The panel is on the layer only while an instance exists.
    static void UseLayer(engine::ImGuiLayer* layer);

    // Tests only: forget the instance.
    static void ResetForTests();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // A debug line, unless the instance has debugLog off.
    static void Trace(std::string_view line);
    // The service, or nullptr after tracing that `operation` does nothing without it.
    static engine::platform::Leaderboard* Service(std::string_view operation);
    // The instance's id at `index`, or nullptr after logging that `operation` has no leaderboard.
    static const std::string* LeaderboardID(int index, std::string_view operation);
    // The panel is on the layer exactly while both a layer and an instance exist.
    static void FollowInstance();
    static void DrawPanel();

    static inline engine::Ref<GameCenter> instance;
    static inline engine::ImGuiLayer* layer_ = nullptr;
    static inline int panel_ = 0;  // the panel's handle on layer_; 0 while it is not on it
};
