/*
 * Drives GameCenter against a recording leaderboard service and checks the calls that reach the
 * service and the lines that reach the log. An answer comes when a test triggers it through the
 * recorder, so a request and its outcome are checked as separate steps. Components are added first
 * and started by a scene step, which is also what signs the player in. A second fixture puts the
 * debug panel on a headless screen and checks it by pixels, clicks and typed text.
 */
#include "services/GameCenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/platform/RecordingLeaderboard.h"
#include "tests/support/OverlayScreen.h"

namespace {

using engine::LogLevel;
using platformtest::RecordingLeaderboard;
using Lines = std::vector<std::string>;

// Keeps the order and drops other levels, so comparing the whole list also catches an extra or
// missing trace; warnings need a check of their own.
Lines DebugLines(const engine::LogCapture& log) {
    Lines lines;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == LogLevel::Debug) lines.push_back(line.text);
    return lines;
}

// A GameCenter with two leaderboards, not started yet, on a scene with a recording service.
class GameCenterTest : public testing::Test {
protected:
    GameCenterTest() { center = AddGameCenter(); }
    ~GameCenterTest() override {
        // This body runs before the members are destroyed, so the scene and its components still
        // exist here. Both calls clear state shared by the whole process, which would otherwise
        // reach the next test.
        GameCenter::ResetForTests();
        engine::platform::Leaderboard::Install(nullptr);
    }

    GameCenter* AddGameCenter() {
        auto* added = &scene.CreateNode("GameCenter")->AddComponent<GameCenter>();
        // The position in this list is the index the operations take: 0 is board.stars, 1 is
        // board.levels.
        added->leaderboardIDs = {"board.stars", "board.levels"};
        return added;
    }
    // Starts what was added, which signs in.
    void Start() { scene.Step(1.0 / 60.0); }

    // Declared before the scene, so it is capturing before any component exists and outlives them
    // all.
    engine::LogCapture log;
    engine::Scene scene;
    RecordingLeaderboard& service = RecordingLeaderboard::Install();
    GameCenter* center = nullptr;
};

TEST_F(GameCenterTest, OffTheIPhoneEveryOperationOnlySaysItDoesNothing) {
    engine::platform::Leaderboard::Install(nullptr);  // the desktop's
    Start();
    GameCenter::ShowLeaderboardUI();
    GameCenter::ReportScore(5, 0);
    GameCenter::LoadScores(0);
    GameCenter::Friends();
    Lines expected;
    // "Init" leads because Start triggers it; the others follow the order of the calls above, as
    // the comparison is sensitive to order.
    for (const char* operation : {"Init", "ShowLeaderboardUI", "ReportScore", "LoadScores", "Friends"})
        expected.push_back(std::string("GameCenter :: ") + operation +
                           " does nothing: the leaderboard service exists on the iPhone only");
    EXPECT_EQ(DebugLines(log), expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameCenterTest, StartingWritesTheSignInStateAndSignsInAPlayerWhoIsNotSignedIn) {
    struct Case {
        bool signedIn;
        bool answer;
        Lines lines;
    };
    // A signed-in player gets one line and no request. The other two rows differ in the answer
    // alone, which picks their last line.
    const Case cases[] = {
        {true, false, {"is Authentication ? True"}},
        {false, true, {"is Authentication ? False", "Start Authentication", "Authentication successed"}},
        {false, false, {"is Authentication ? False", "Start Authentication", "Authentication failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // A capture for each row keeps the lines of earlier rows out of the exact comparison.
        engine::LogCapture caseLog;
        service.calls.clear();
        service.authenticated = c.signedIn;
        // The address test finds the first row because c is a reference into cases; with a copy it
        // would never match, and the first row would start two components.
        if (&c != &cases[0])
            AddGameCenter();  // the fixture's starts in the first case, a new one in each other
        Start();
        EXPECT_EQ(service.calls, c.signedIn ? Lines{} : Lines{"Authenticate"});
        // The signed-in row made no request, so it has none to answer.
        if (!c.signedIn) service.answerAuthentication(c.answer);
        EXPECT_EQ(DebugLines(caseLog), c.lines);
    }
}

TEST_F(GameCenterTest, ReportScoreSendsTheScoreToTheChosenLeaderboardAndWritesTheAnswer) {
    service.authenticated = true;
    Start();
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        engine::LogCapture caseLog;
        GameCenter::ReportScore(1234, 1);
        // The recorder still holds the first round's call in the second round, so the newest entry
        // is the one compared.
        EXPECT_EQ(service.calls.back(), "ReportScore 1234 board.levels");
        service.answerReport(answer);
        EXPECT_EQ(DebugLines(caseLog),
                  (Lines{"Reported score: 1234 to GameCenter Leaderboard ID: board.levels",
                         answer ? "Reported score successfully" : "Failed to report score"}));
    }
}

TEST_F(GameCenterTest, LoadScoresWritesHowManyCameBackThenEachOne) {
    service.authenticated = true;
    Start();
    GameCenter::LoadScores(0);
    // The whole list can be compared because a player who is already signed in causes no
    // "Authenticate" entry.
    EXPECT_EQ(service.calls, Lines{"LoadScores board.stars"});
    service.answerScores({"Rank: 1 Value: 900", "Rank: 2 Value: 700"});
    EXPECT_EQ(DebugLines(log),
              (Lines{"is Authentication ? True", "LoadScores from GameCenter Leaderboard ID: board.stars",
                     "scores:2", "Rank: 1 Value: 900", "Rank: 2 Value: 700"}));
}

TEST_F(GameCenterTest, FriendsAreCountedThenListedAndTheLeaderboardScreenOpens) {
    service.authenticated = true;
    service.friends = {"Ada", "林"};
    Start();
    GameCenter::Friends();
    GameCenter::ShowLeaderboardUI();
    // Reading the friends leaves no entry in the recorder; the log below is what shows that it
    // happened.
    EXPECT_EQ(service.calls, Lines{"ShowLeaderboardUI"});
    EXPECT_EQ(DebugLines(log),
              (Lines{"is Authentication ? True", "friend length: 2", "Ada", "林", "ShowLeaderboardUI"}));
}

TEST_F(GameCenterTest, AnIndexWithoutALeaderboardIdSendsNothingAndSaysSo) {
    service.authenticated = true;
    Start();
    // With two ids the valid indexes are 0 and 1, so these are the nearest misses on either side.
    for (const int index : {-1, 2}) {
        GameCenter::ReportScore(1, index);
        GameCenter::LoadScores(index);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "ReportScore: no leaderboard id at index " +
                                                        std::to_string(index) + " (leaderboardIDs holds 2)"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "LoadScores: no leaderboard id at index " + std::to_string(index)));
    }
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(GameCenterTest, WithDebugLogOffTheServiceIsUsedAndNothingIsTraced) {
    // Set before Start, because starting already writes the sign-in state.
    center->debugLog = false;
    Start();
    // The score goes out while the sign-in is still unanswered. Both answers are delivered
    // afterwards, and neither may leave a debug line.
    GameCenter::ReportScore(3, 0);
    service.answerAuthentication(true);
    service.answerReport(true);
    EXPECT_EQ(service.calls, (Lines{"Authenticate", "ReportScore 3 board.stars"}));
    EXPECT_TRUE(DebugLines(log).empty());
}

// The panel on a 720×1280 headless screen whose game is plain green.
class GameCenterPanelTest : public GameCenterTest, protected sdltest::OverlayScreen {
protected:
    // The layer belongs to the OverlayScreen base, which is complete by now. It is handed over
    // before any test calls Start, the point at which the panel is added.
    GameCenterPanelTest() { GameCenter::UseLayer(layer.get()); }
    // Runs ahead of both base destructors, so GameCenter lets go of the layer before OverlayScreen
    // destroys it.
    ~GameCenterPanelTest() override { GameCenter::UseLayer(nullptr); }

    void Type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event starts zeroed and the copy stops one byte short of the buffer, so even a text
        // that is too long stays terminated.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        layer->HandleEvent(event);
        // Called for the frame it draws, in which the field takes in the text; the colour is not
        // needed.
        PixelAt(0, 0);
    }
};

constexpr sdltest::OverlayScreen::Rgb kGame = sdltest::OverlayScreen::kGround;

TEST_F(GameCenterPanelTest, ThePanelIsOnTheLayerWhileAGameCenterLives) {
    EXPECT_EQ(layer->PanelCount(), 0u) << "no ImGui frames before a GameCenter starts";
    Start();
    EXPECT_EQ(layer->PanelCount(), 1u);
    // The panel goes with the node at once: no scene step runs before the next count.
    center->GetNode().Destroy();
    EXPECT_EQ(layer->PanelCount(), 0u);
}

TEST_F(GameCenterPanelTest, TheControlsSitWhereTheLayoutSaysOnlyWhileDebugUIIsOn) {
    Start();
    EXPECT_EQ(PixelAt(200, 150), kGame) << "debugUI is off by default";
    center->debugUI = true;
    const engine::Rect controls[] = {
        {100, 100, 200, 100},  // ShowLeaderboardUI
        {400, 50, 200, 40},    // the score field
        {400, 100, 200, 100},  // ReportScore
        {100, 220, 200, 100},  // LoadScores
        {400, 220, 200, 100},  // ShowFriends
    };
    for (const engine::Rect& r : controls) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.y);
        const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
        const int right = x + static_cast<int>(r.width), bottom = y + static_cast<int>(r.height);
        // Two points just inside opposite corners must differ from the ground, and one just
        // outside each edge must match it. For the first control, which spans 100 to 300 across
        // and 100 to 200 down, those are (102, 102) and (297, 197) inside, then (97, 150), (302,
        // 150), (200, 97) and (200, 202) outside.
        EXPECT_NE(PixelAt(x + 2, y + 2), kGame);
        EXPECT_NE(PixelAt(right - 3, bottom - 3), kGame);
        EXPECT_EQ(PixelAt(x - 3, (y + bottom) / 2), kGame);
        EXPECT_EQ(PixelAt(right + 2, (y + bottom) / 2), kGame);
        EXPECT_EQ(PixelAt((x + right) / 2, y - 3), kGame);
        EXPECT_EQ(PixelAt((x + right) / 2, bottom + 2), kGame);
    }
}

TEST_F(GameCenterPanelTest, TheButtonsRunTheirOperationsAndReportScoreSendsTheWholeNumberTyped) {
    service.authenticated = true;
    service.friends = {"Ada"};
    Start();
    center->debugUI = true;
    PixelAt(0, 0);  // lays the windows out, so the clicks find them

    // Each click hits the centre of a button from the layout test: the leaderboard screen, the
    // scores, then the friends.
    Click(200, 150);
    Click(200, 270);
    Click(500, 270);
    EXPECT_EQ(service.calls, (Lines{"ShowLeaderboardUI", "LoadScores board.stars"}));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "friend length: 1"));

    center->score = "1";
    // The click focuses the field to the right of its single character, so the typed "2" lands
    // after the "1".
    Click(500, 70);
    Type("2");
    EXPECT_EQ(center->score, "12");
    Click(500, 150);
    EXPECT_EQ(service.calls.back(), "ReportScore 12 board.stars");

    service.calls.clear();
    // A trailing letter, an empty field and a fraction are refused, and so is a whole number above
    // 2147483647, the largest 32-bit int.
    for (const char* notWhole : {"12a", "", "1.5", "99999999999"}) {
        center->score = notWhole;
        Click(500, 150);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("the score field holds \"") + notWhole +
                                                        "\", not a whole number"));
    }
    EXPECT_TRUE(service.calls.empty());
}

}  // namespace
