#pragma once
// TestAdvertCard: the desktop test network's advert: a card over the whole game with a countdown and a
// close button.

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace engine::platform {

// Its nodes, below the UI root: "TestAdvert" (this component and a Panel above every page), "veil" (takes
// every tap meant for the game) and "card" with "title", "text", "screen/countdown" and "close_btn". The
// close button is there from the start; the countdown runs on the game clock from kCountdownSeconds
// ("5", "4", ... "1") and then reads kWatchedText.
class TestAdvertCard : public Component {
public:
    static constexpr int kPanelDepth = 500;
    static constexpr double kCountdownSeconds = 5;
    static constexpr std::string_view kWatchedText = "奖励已获得";
    // Whether the countdown had run out when the card was closed.
    using ClosedCallback = std::function<void(bool watched)>;

    // Builds the card, closed, below `uiRoot`.
    static TestAdvertCard& Build(Node& uiRoot);

    // Shows the card above everything with a full countdown; `onClosed` runs once, as it is closed.
    void Open(ClosedCallback onClosed);
    bool IsOpen() const;

protected:
    void Update() override;

private:
    void Close();
    void ShowCountdown();

    Ref<Label> countdown_;
    double remaining_ = 0;  // seconds of the countdown still to run
    ClosedCallback onClosed_;
};

}  // namespace engine::platform
