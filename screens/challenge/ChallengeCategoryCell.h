#pragma once
// ChallengeCategoryCell: one row of the category list: the category's icon and name, and the pull markers.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// A click chooses the row's category and opens its size list. The markers sit outside the row, above
// (refresh_up) and below (refresh_down) it, and are shown by the category list while it is pulled past
// an end. The label is white, so that the fade of Change leaves it as it was.
class ChallengeCategoryCell : public engine::Component {
public:
    static constexpr float CELL_HEIGHT = 120;

    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> refresh_up;
    engine::Ref<engine::Label> refresh_down;
    std::string category;

    // Shows `category` at once, as a fresh row: markers hidden, label opaque white.
    void Init(const std::string& category);
    // Fades the label out to transparent white over 0.1 s, shows `category`, and fades back to opaque
    // white over 0.2 s. Until the swap the row keeps its old category.
    void Change(const std::string& category);

    void OnClick();

protected:
    void Awake() override;

private:
    void Show(const std::string& shown);
};
