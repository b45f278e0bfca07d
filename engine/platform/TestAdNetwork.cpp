/*
 * Runs the desktop's adverts on the current scene's clock: Initialize sets a start-up deadline,
 * closing a card sets a reload deadline for its placement, and IsReady compares both with the
 * present time. The Show overloads all end in the one that takes a placement, which opens the
 * single shared card. The card's answer comes back through Closed, which turns it into a result.
 */
#include "engine/platform/TestAdNetwork.h"

#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIRoot.h"

namespace engine::platform {
namespace {

// The network's default placement, loaded and shown like any named one.
constexpr std::string_view kDefaultPlacement = "default";

// Empty without a current scene; IsReady then answers false and Initialize refuses.
std::optional<double> GameTime() {
    if (!Scene::HasCurrent()) return std::nullopt;
    return Scene::Current().GetClock().Time();
}

}  // namespace

TestAdNetwork::~TestAdNetwork() {
    if (card_) card_->GetNode().Destroy();
}

void TestAdNetwork::Initialize(std::string_view gameId, bool testMode) {
    if (IsInitialized()) {
        Log::Warning("TestAdNetwork: already initialised; game {} ignored", gameId);
        return;
    }
    const std::optional<double> now = GameTime();
    if (!now) {
        Log::Error("TestAdNetwork: no scene whose clock would load the adverts; game {} not initialised",
                   gameId);
        return;
    }
    // Setting this also makes IsInitialized true. Called at game time 10, the first adverts are
    // ready from 11.
    readyAt_ = *now + kStartUpSeconds;
    Log::Info("TestAdNetwork: game {} (test mode {}): the desktop shows test adverts, ready in {} s", gameId,
              testMode ? "on" : "off", kStartUpSeconds);
}

bool TestAdNetwork::IsReady() const {
    return IsReady(kDefaultPlacement);
}

bool TestAdNetwork::IsReady(std::string_view placementId) const {
    const std::optional<double> now = GameTime();
    if (!now || !readyAt_ || *now < *readyAt_ || CardIsOpen()) return false;
    // A placement with no entry has not been closed yet, so only the start-up deadline holds it
    // back. One closed at 20 is ready again from 22.
    const auto reloading = reloaded_.find(placementId);
    return reloading == reloaded_.end() || *now >= reloading->second;
}

void TestAdNetwork::Show() {
    Show(kDefaultPlacement, {});
}

void TestAdNetwork::Show(ResultCallback onResult) {
    Show(kDefaultPlacement, std::move(onResult));
}

void TestAdNetwork::Show(std::string_view placementId, ResultCallback onResult) {
    const auto fail = [&](std::string_view reason) {
        Log::Warning("TestAdNetwork: cannot show placement \"{}\": {}", placementId, reason);
        if (onResult) onResult(ShowResult::Failed);
    };
    // IsReady would refuse these first two cases as well; testing them before it gives the log the
    // precise reason.
    if (!IsInitialized()) return fail("not initialised");
    if (CardIsOpen()) return fail("an advert is already showing");
    if (!IsReady(placementId)) return fail("not ready yet");
    TestAdvertCard* card = Card();
    if (!card) return fail("no UI root to show it under");
    // The callback outlives this call, so it owns a copy of the placement's name instead of the
    // caller's view.
    card->Open([this, placement = std::string(placementId), onResult](bool watched) {
        Closed(placement, watched, onResult);
    });
}

bool TestAdNetwork::CardIsOpen() const {
    return card_ && card_->IsOpen();
}

TestAdvertCard* TestAdNetwork::Card() {
    if (!card_) {
        UIRoot* root = UIRoot::Current();
        if (!root) return nullptr;
        card_ = &TestAdvertCard::Build(root->GetNode());
    }
    return card_.Get();
}

void TestAdNetwork::Closed(const std::string& placementId, bool watched, const ResultCallback& onResult) {
    // Recorded before the result is reported, so a callback that asks for the same placement again
    // finds it reloading.
    if (const std::optional<double> now = GameTime()) reloaded_[placementId] = *now + kReloadSeconds;
    if (onResult) onResult(watched ? ShowResult::Finished : ShowResult::Skipped);
}

}  // namespace engine::platform
