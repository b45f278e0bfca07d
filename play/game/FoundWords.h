#pragma once
// FoundWords: the game page's count of the round's words found ("已找到 3/30", at the top across from the
// resource bar) and the strip under the board that lists them, newest first, each appearing as its tiles
// fly off.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

class OrderWords;

// Follows the game page's round controller. The words and the total come from the
// round's rules: the total is the number of words when the round starts, a found word is what the judge
// took. The strip hangs just under the board, whatever its height, above the row a found word lines up in;
// the chips that do not fit its width are hidden, and a tap on the strip opens the whole list
// ("FoundWordsPage").
class FoundWords : public engine::Component {
public:
    static inline engine::Ref<FoundWords> instance;  // the last one activated

    engine::Ref<engine::Label> counter;
    engine::Ref<engine::Node> strip;  // the chips' parent; its collider opens the list
    float stripWidth = 700;           // the board's width

    const std::vector<std::string>& Words() const { return words_; }
    int Total() const { return total_; }
    // "已找到 {found}/{total}".
    static std::string CounterText(int found, int total);

protected:
    // Follows OrderWords::instance, the controller that woke just before it on the same page.
    void Awake() override;

private:
    void Follow(OrderWords& round);
    void OnGameStart();
    void OnWordFound(const std::vector<int>& cells);
    void Refresh();
    void LayOutChips();

    engine::Ref<OrderWords> round_;
    std::vector<std::string> words_;  // in the order found
    int total_ = 0;
    std::vector<engine::Ref<engine::Node>> chips_;  // newest first
};
