/*
 * Moves, scales or folds page elements between a resting transform and a hidden one, using the
 * MyExtension tweens. Init must run before PlayOut or PlayIn, because it records the resting
 * values that both work from; PlayOut tweens to the hidden state, and PlayIn tweens back to rest.
 * The callback is passed on to the tween, or run at once by the base class. ContainerAnimation
 * moves nothing itself and only numbers the animations of its child nodes.
 */
#include "ui/PageAnimations.h"

#include <cmath>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"

namespace {

constexpr float foldDegrees = 90;
// A row this close to the window's bottom edge counts as standing exactly on it.
constexpr float rowTolerance = 0.01f;
constexpr float fallbackActiveHeight = 1280;

// The design size of the UI; the engine's defaults when no UI root is known.
engine::UIRoot* KnownUIRoot() {
    return MyPage::uiRoot ? MyPage::uiRoot.Get() : engine::UIRoot::Current();
}

}  // namespace

Float2 BaseAnimation::Size() const {
    if (const auto* widget = Target().GetComponent<engine::Widget>()) return {widget->width, widget->height};
    return {};
}

// Zero means not read yet. The fallback is returned without being stored, so a later call still
// picks up the real height once a UI root exists.
int BaseAnimation::ScreenHeight() {
    if (screen_height == 0) {
        const engine::UIRoot* ui = KnownUIRoot();
        if (!ui) {
            engine::Log::Warning("BaseAnimation: no UI root yet; using the height {} for this animation",
                                 fallbackActiveHeight);
            return static_cast<int>(fallbackActiveHeight);
        }
        screen_height = static_cast<int>(ui->ActiveHeight());
    }
    return screen_height;
}

float BaseAnimation::ScreenWidth() {
    // Height times the screen's aspect ratio: an active height of 1280 on a 1080 by 1920 screen
    // gives 720. The casts come before the division, which would otherwise drop the fraction.
    return static_cast<float>(ScreenHeight()) * static_cast<float>(engine::Screen::Width()) /
           static_cast<float>(engine::Screen::Height());
}

void BaseAnimation::Init() {
    // Later calls must not record again: a target that has been moved or folded by then would have
    // its displaced transform taken for the resting one.
    if (isInit) return;
    if (!tweenTarget) tweenTarget = &GetNode();
    initScale = Target().LocalScale();
    initPosition = Target().LocalPosition();
    initRotation = Target().LocalEulerAngles();
    localSize = Size();
    isInit = true;
}

void BaseAnimation::PlayOut(Callback callback) {
    if (callback) callback();
}

void BaseAnimation::PlayIn(Callback callback) {
    if (callback) callback();
}

// --- Slide ---------------------------------------------------------------------------------------------

void SlideAnimation::Init() {
    BaseAnimation::Init();
    const engine::UIRoot* ui = KnownUIRoot();
    const float designWidth = ui ? ui->designWidth : 720.f;
    const float designHeight = ui ? ui->designHeight : fallbackActiveHeight;
    // Half the difference between design and real width keeps the distance to the side edge. With
    // a design width of 720 and a real width of 640 the shift is 40, so a left element at -300
    // rests at -260 and a right one at 300 rests at 260.
    const float sideShift = (designWidth - ScreenWidth()) / 2;
    const float x = is_left ? noAnchorPosition.x + sideShift : noAnchorPosition.x - sideShift;
    const float y = noAnchorPosition.y + (designHeight - static_cast<float>(ScreenHeight())) / 2;
    // Replaces the position the base class recorded, on every call, so PlayIn and PlayOut use the
    // newly computed rest.
    initPosition = {x, y, 0};
    Target().SetLocalPosition(initPosition);
}

engine::Vec3 SlideAnimation::ShiftedPosition() const {
    // Uses the width recorded by the first Init: a left element 92 wide resting at -260 is hidden
    // at -352. Without a widget the width is 0 and the element stays put.
    const float shift = is_left ? -localSize.x : localSize.x;
    return {initPosition.x + shift, initPosition.y, initPosition.z};
}

void SlideAnimation::PlayOut(Callback callback) {
    MyExtension::TPosition(Target(), duration, ShiftedPosition(), delay, std::move(callback));
}

void SlideAnimation::PlayIn(Callback callback) {
    // The jump happens at once, before the delay, so the element waits its turn in the hidden
    // position.
    Target().SetLocalPosition(ShiftedPosition());
    MyExtension::TPosition(Target(), duration, initPosition, delay, std::move(callback));
}

// --- Scale ---------------------------------------------------------------------------------------------

void ScaleAnimation::PlayOut(Callback callback) {
    MyExtension::TScale(Target(), duration, {0, 0, 0}, delay, std::move(callback));
}

void ScaleAnimation::PlayIn(Callback callback) {
    // No starting scale is set here, unlike in the slide, fold and drop: the target enters with
    // the scale it has, which is zero after a finished PlayOut.
    MyExtension::TScale(Target(), duration, initScale, delay, std::move(callback));
}

// --- Fold ----------------------------------------------------------------------------------------------

engine::Vec3 CrushHAnimation::FoldedEuler() const {
    // A quarter turn about x puts a flat element edge-on to the view; the resting y and z angles
    // are kept.
    return {foldDegrees, initRotation.y, initRotation.z};
}

void CrushHAnimation::PlayOut(Callback callback) {
    MyExtension::TRotation(Target(), duration, engine::Quat::FromEuler(FoldedEuler()), delay,
                           std::move(callback));
}

void CrushHAnimation::PlayIn(Callback callback) {
    Target().SetLocalEulerAngles(FoldedEuler());
    MyExtension::TRotation(Target(), duration, engine::Quat::FromEuler(initRotation), delay,
                           std::move(callback));
}

// --- Drop ----------------------------------------------------------------------------------------------

engine::Vec3 DropAnimation::DroppedPosition() const {
    if (!Target().GetComponent<engine::Widget>())
        engine::Log::Warning("DropAnimation: \"{}\" has no widget; it drops by half the screen only",
                             Target().Name());
    // Measured from a screen centre at 0: with an active height of 1280 and a widget 200 high, y
    // is -640 - 200 = -840. The size is read now, not taken from localSize, so a later change of
    // height counts.
    const float y = -static_cast<float>(ScreenHeight()) / 2 - Size().y;
    return {initPosition.x, y, initPosition.z};
}

void DropAnimation::PlayOut(Callback callback) {
    MyExtension::TPosition(Target(), duration, DroppedPosition(), delay, std::move(callback));
}

void DropAnimation::PlayIn(Callback callback) {
    Target().SetLocalPosition(DroppedPosition());
    MyExtension::TPosition(Target(), duration, initPosition, delay, std::move(callback));
}

// --- Container -----------------------------------------------------------------------------------------

void ContainerAnimation::Init() {
    BaseAnimation::Init();
    // Only direct children are searched, in child order; a child with several animations adds an
    // entry for each and so takes several numbers.
    std::vector<BaseAnimation*> rows;
    for (std::size_t child = 0; child < GetNode().ChildCount(); ++child)
        for (BaseAnimation* animation : GetNode().GetChild(child)->GetComponents<BaseAnimation>())
            rows.push_back(animation);

    const auto* panel = GetNode().GetComponent<engine::Panel>();
    if (!panel || panel->clipping == engine::Panel::Clipping::None) {
        // Without clipping every row is numbered: a container index of 3 gives its rows 3, 4, 5
        // and so on.
        int next = index;
        for (BaseAnimation* row : rows) row->index = next++;
        return;
    }
    const float viewHeight = panel->baseClipRegion.height;
    // The region's y is its centre: with offset 0, y -50 and height 800 the window runs from 350
    // down to -450.
    const float top = panel->clipOffset.y + panel->baseClipRegion.y + viewHeight / 2;
    const float bottom = top - viewHeight;
    int i = index;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const float y = rows[n]->GetNode().LocalPosition().y;
        // Rows outside the window use up no number and keep the index they had.
        if (y < bottom || y > top) continue;
        // A first visible row cut by the window's bottom edge shares the start of the row before it.
        if (n > 0 && i == 0 && std::fabs(y - bottom) > rowTolerance) {
            // Reached with container index 0 when, say, row 0 was skipped and row 1 is the first
            // inside: row 0 gets 0, row 1 gets 1, and the next visible row gets 2.
            rows[n - 1]->index = 0;
            i = 2;
            rows[n]->index = 1;
        } else {
            ++i;
            rows[n]->index = i - 1;
        }
    }
}
