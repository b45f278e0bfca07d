/*
 * Records a starting size once, then on each update resizes the widget and collider on its node to
 * cover the visible area, never going below that size.
 */
#include "ui/FillScreen.h"

#include <algorithm>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "ui/MyPage.h"

namespace {
// A little past the edges, so that no rounding leaves a line of the page below showing.
constexpr float kOverlap = 4;
}  // namespace

void FillScreen::Start() {
    if (const auto* widget = GetComponent<engine::Widget>()) {
        minWidth_ = widget->width;
        minHeight_ = widget->height;
    } else if (const auto* collider = GetComponent<engine::BoxCollider2D>()) {
        minWidth_ = collider->size.x;
        minHeight_ = collider->size.y;
    }
    // Sizes the node at once instead of leaving the old size until the next update.
    Update();
}

void FillScreen::Update() {
    const engine::UIRoot* ui = MyPage::uiRoot ? MyPage::uiRoot.Get() : engine::UIRoot::Current();
    if (!ui) return;
    // With a starting width of 720, a visible 800 gives 804, while a visible 600 keeps 720.
    const float width = std::max(minWidth_, ui->VisibleWidth() + kOverlap);
    const float height = fillHeight ? std::max(minHeight_, ui->VisibleHeight() + kOverlap) : minHeight_;
    if (auto* widget = GetComponent<engine::Widget>()) {
        widget->width = width;
        widget->height = height;
    }
    if (auto* collider = GetComponent<engine::BoxCollider2D>()) collider->size = {width, height, 0};
}
