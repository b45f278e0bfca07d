#pragma once
// TestAdNetwork: what the desktop has of the Unity Ads plug-in: test adverts shown over the game.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/TestAdvertCard.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "engine/scene/Ref.h"

namespace engine::platform {

// Initialising takes kStartUpSeconds; then every placement is ready. A show puts the test advert card
// (TestAdvertCard, made under the UI root the first time) over the game; closing it reports Finished once
// its countdown has run out and Skipped before. No placement is ready while the card is up, and the one
// shown loads again for kReloadSeconds after it closes. A show that cannot happen (not initialised, not
// ready, a card already up, no UI root) is logged and reports Failed at once. All times are game time on
// the current scene's clock, so a run with a fixed frame time plays the same every time.
class TestAdNetwork final : public UnityAdsPlugin {
public:
    static constexpr double kStartUpSeconds = 1;
    static constexpr double kReloadSeconds = 2;

    TestAdNetwork() = default;
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;
    // Takes its card down, since the card would report to it.
    ~TestAdNetwork() override;

    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return readyAt_.has_value(); }
    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady() const override;
    bool IsReady(std::string_view placementId) const override;
    void Show() override;
    void Show(ResultCallback onResult) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;

private:
    bool CardIsOpen() const;
    // The card, built on first use; nullptr without a UI root.
    TestAdvertCard* Card();
    void Closed(const std::string& placementId, bool watched, const ResultCallback& onResult);

    std::optional<double> readyAt_;                        // when the first adverts have loaded
    std::map<std::string, double, std::less<>> reloaded_;  // placement → when it has loaded again
    Ref<TestAdvertCard> card_;
};

}  // namespace engine::platform
