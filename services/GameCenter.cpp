/*
 * Passes leaderboard requests to the platform's service and offers a small ImGui panel for trying
 * them by hand. Each request first asks Service whether the platform has a leaderboard, and those
 * that need a board look up its id in the current instance's list. Results come back through
 * callbacks or return values and are only logged. The component that started last is the shared
 * instance, and FollowInstance keeps the panel registered just while both an instance and a layer
 * exist.
 */
#include "services/GameCenter.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <charconv>
#include <optional>

#include <fmt/core.h>

#include "engine/io/Log.h"
#include "engine/platform/Leaderboard.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/scene/Math.h"

namespace {

using engine::platform::Leaderboard;

// Each area is x, y, width and height, so this one spans 100 to 300 across and 100 to 200 down.
// None of the five overlap, which matters as each becomes a window of its own.
constexpr engine::Rect kShowLeaderboardButton{100, 100, 200, 100};
constexpr engine::Rect kScoreField{400, 50, 200, 40};
constexpr engine::Rect kReportScoreButton{400, 100, 200, 100};
constexpr engine::Rect kLoadScoresButton{100, 220, 200, 100};
constexpr engine::Rect kShowFriendsButton{400, 220, 200, 100};

// The windows are placed anew at every draw, so moving them is off and their positions are not
// saved.
constexpr ImGuiWindowFlags kBareWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// A window of exactly `area` with nothing around its content, so ImGui takes the pointer over the
// control only. Pair with ImGui::End().
void BeginBareWindow(const char* name, const engine::Rect& area) {
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, area.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin(name, nullptr, kBareWindow);
    // Begin has already used both values, so they are dropped here and do not reach the content.
    // The count must match the pushes above.
    ImGui::PopStyleVar(2);
}

// ImGui tells windows apart by name, so each button needs its own; two with one name would share a
// window.
bool PanelButton(const char* window, const char* label, const engine::Rect& area) {
    BeginBareWindow(window, area);
    const bool pressed = ImGui::Button(label, {area.width, area.height});
    // ImGui wants an End for every Begin, whatever Begin returned.
    ImGui::End();
    return pressed;
}

// The padding fills the area's height: a font 13 high in an area of 40 gets 13.5 above and below.
void ScoreField(std::string& score, const engine::Rect& area) {
    BeginBareWindow("GameCenter score", area);
    // The field's height is the font's plus twice the padding.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        {ImGui::GetStyle().FramePadding.x, (area.height - ImGui::GetFontSize()) / 2});
    ImGui::SetNextItemWidth(area.width);
    // The "##" hides the label but keeps it as the field's id. This overload lets the string grow
    // as the user types.
    ImGui::InputText("##score", &score);
    ImGui::PopStyleVar();
    ImGui::End();
}

// The whole text must be a number that fits an int: "-5" is taken, while "", "12a", " 5", "+5" and
// an overflowing value give none.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

void GameCenter::Init() {
    Leaderboard* service = Service("Init");
    if (!service) return;
    const bool authenticated = service->IsAuthenticated();
    Trace(fmt::format("is Authentication ? {}", authenticated ? "True" : "False"));
    if (authenticated) return;
    Trace("Start Authentication");
    // The callback captures nothing, so it can still run after the component is gone; the same
    // holds for the callbacks of the other requests.
    service->Authenticate(
        [](bool success) { Trace(success ? "Authentication successed" : "Authentication failed"); });
}

void GameCenter::ShowLeaderboardUI() {
    Leaderboard* service = Service("ShowLeaderboardUI");
    if (!service) return;
    Trace("ShowLeaderboardUI");
    service->ShowLeaderboardUI();
}

void GameCenter::ReportScore(int score, int index) {
    Leaderboard* service = Service("ReportScore");
    // The id is looked up only when there is a service, so elsewhere no warning about a missing id
    // appears. One null check then covers both cases.
    const std::string* id = service ? LeaderboardID(index, "ReportScore") : nullptr;
    if (!id) return;
    Trace(fmt::format("Reported score: {} to GameCenter Leaderboard ID: {}", score, *id));
    service->ReportScore(score, *id, [](bool success) {
        Trace(success ? "Reported score successfully" : "Failed to report score");
    });
}

void GameCenter::LoadScores(int index) {
    Leaderboard* service = Service("LoadScores");
    const std::string* id = service ? LeaderboardID(index, "LoadScores") : nullptr;
    if (!id) return;
    Trace(fmt::format("LoadScores from GameCenter Leaderboard ID: {}", *id));
    service->LoadScores(*id, [](std::vector<std::string> scores) {
        Trace(fmt::format("scores:{}", scores.size()));
        for (const std::string& score : scores) Trace(score);
    });
}

void GameCenter::Friends() {
    Leaderboard* service = Service("Friends");
    if (!service) return;
    const std::vector<std::string> friends = service->Friends();
    Trace(fmt::format("friend length: {}", friends.size()));
    for (const std::string& player : friends) Trace(player);
}

void GameCenter::UseLayer(engine::ImGuiLayer* layer) {
    // The panel must leave the old layer before layer_ changes, because its handle belongs to that
    // layer. With the handle at 0, FollowInstance then registers it with the new layer, or does
    // nothing when that is null.
    if (layer_ && panel_) layer_->RemovePanel(panel_);
    panel_ = 0;
    layer_ = layer;
    FollowInstance();
}

void GameCenter::ResetForTests() {
    instance.Reset();
    FollowInstance();
}

void GameCenter::Start() {
    // Set before Init, so that Init's trace lines follow this component's debugLog.
    instance = this;
    FollowInstance();
    Init();
}

void GameCenter::OnDestroy() {
    // A component that was replaced by a later one must not clear its successor when it is
    // destroyed.
    if (instance.Get() != this) return;
    instance.Reset();
    FollowInstance();
}

void GameCenter::Trace(std::string_view line) {
    // Without an instance, as debugLog's default says.
    const GameCenter* center = instance.Get();
    if (!center || center->debugLog) engine::Log::Debug("{}", line);
}

Leaderboard* GameCenter::Service(std::string_view operation) {
    Leaderboard& service = Leaderboard::Current();
    if (service.Available()) return &service;
    Trace(fmt::format("GameCenter :: {} does nothing: the leaderboard service exists on the iPhone only",
                      operation));
    return nullptr;
}

// The pointer leads into the instance's own list, so use it at once and do not keep it. Without an
// instance the count is 0, every index fails and the instance is not touched. With two ids, index
// 2 gives the warning and null.
const std::string* GameCenter::LeaderboardID(int index, std::string_view operation) {
    const GameCenter* center = instance.Get();
    const std::size_t count = center ? center->leaderboardIDs.size() : 0;
    if (index >= 0 && static_cast<std::size_t>(index) < count)
        return &center->leaderboardIDs[static_cast<std::size_t>(index)];
    engine::Log::Warning(
        "GameCenter :: {}: no leaderboard id at index {} (leaderboardIDs holds {}); nothing "
        "is sent",
        operation, index, count);
    return nullptr;
}

// Call this after any change to instance or layer_. A handle of 0 means no panel is registered, so
// repeated calls neither add a second panel nor remove one twice.
void GameCenter::FollowInstance() {
    const bool wanted = layer_ && instance;
    if (wanted && !panel_) {
        panel_ = layer_->AddPanel(&DrawPanel);
    } else if (!wanted && panel_) {
        if (layer_) layer_->RemovePanel(panel_);
        panel_ = 0;
    }
}

void GameCenter::DrawPanel() {
    GameCenter* center = instance.Get();
    // Tested at each draw, so debugUI can be switched at any time while the panel stays
    // registered.
    if (!center || !center->debugUI) return;
    if (PanelButton("GameCenter ShowLeaderboardUI", "ShowLeaderboardUI", kShowLeaderboardButton))
        ShowLeaderboardUI();
    // The text is kept in the component, since ImGui fields are drawn afresh each time and the
    // typed score must last until the button is pressed.
    ScoreField(center->score, kScoreField);
    if (PanelButton("GameCenter ReportScore", "ReportScore", kReportScoreButton)) {
        if (const std::optional<int> value = WholeNumber(center->score))
            ReportScore(*value, 0);
        else
            engine::Log::Warning(
                "GameCenter :: the score field holds \"{}\", not a whole number; nothing is "
                "reported",
                center->score);
    }
    // The panel's buttons work with the first id in the list, index 0.
    if (PanelButton("GameCenter LoadScores", "LoadScores", kLoadScoresButton)) LoadScores(0);
    if (PanelButton("GameCenter ShowFriends", "ShowFriends", kShowFriendsButton)) Friends();
}
