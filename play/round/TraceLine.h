#pragma once
// TraceLine: while a word is being entered, a line joins the centres of the entered tiles in order.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

class OrderWords;

// Sits on the game page beside the round controller it follows (OrderWords::instance when it wakes). Its
// segments are sprites under the board, drawn over the tiles' faces and under their characters; they are
// laid again whenever the entered tiles change, and none shows once the entry is judged.
class TraceLine : public engine::Component {
public:
    static constexpr float kThickness = 14;
    static constexpr int kDepth = 4;  // the tile's face is 0 to 3 and its character 5

    // The segments shown, one per pair of consecutive entered tiles.
    int ShownSegments() const;

protected:
    void Awake() override;

private:
    void Redraw();
    engine::Sprite& Segment(std::size_t index);

    engine::Ref<OrderWords> round_;
    std::vector<engine::Ref<engine::Sprite>> segments_;
};
