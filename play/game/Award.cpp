/*
 * Turns a rise in the crystal or star total into a timed banner. Both listeners feed Show, which
 * fills and lays out the banner and starts the rise; the end of that fade calls FadeOut, and the
 * end of the second fade calls PostBarUpdate. pendingBar_ and restY_ carry the running gain across
 * these callbacks, so Show sets both before it starts the tweens.
 */
#include "play/game/Award.h"

#include <cmath>
#include <string>

#include "base/NotificationCenter.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenColor.h"
#include "ui/MyExtension.h"

namespace {

constexpr float kMoveSeconds = 0.5f;  // each of the rise in and the rise out, moving and fading alike
constexpr float kHoldSeconds = 1.0f;  // between the two
constexpr float kRise = 30;           // from below its rest to above it

// Banner padding around the icon and the amount, and its height, for each kind of gain.
// The crystal banner fits the game page's gap between the found words' strip and the buttons.
constexpr float kCrystalPadding = 90, kCrystalHeight = 96;
constexpr float kStarPadding = 20, kStarHeight = 70;

void PlaceAtX(engine::Node& node, float x) {
    const engine::Vec3 position = node.LocalPosition();
    node.SetLocalPosition({x, position.y, position.z});
}

}  // namespace

void Award::OnEnable() {
    NotificationCenter& center = NotificationCenter::Instance();
    center.AddListener(NotificationID::CRYSTAL_CHANGE, this, &Award::OnCrystalChange);
    center.AddListener(NotificationID::STAR_CHANGE, this, &Award::OnStarChange);
}

void Award::OnDisable() {
    NotificationCenter& center = NotificationCenter::Instance();
    center.RemoveListener(NotificationID::CRYSTAL_CHANGE, this, &Award::OnCrystalChange);
    center.RemoveListener(NotificationID::STAR_CHANGE, this, &Award::OnStarChange);
}

void Award::OnCrystalChange(Notification& note) {
    Show(Gain::Crystal, note.GetInfo(0).AsInt(), note.GetInfo(1).AsInt());
}

// The old total comes first and the new one second, the order in which CompletePage sends them.
void Award::OnStarChange(Notification& note) {
    Show(Gain::Star, note.GetInfo(0).AsInt(), note.GetInfo(1).AsInt());
}

void Award::Show(Gain gain, std::int32_t before, std::int32_t after) {
    if (after <= before) return;
    if (!got || !gold || !star || !num) {
        engine::Log::Error(
            "Award on \"{}\": the banner, an icon or the amount is missing; a gain of {} is not shown",
            GetNode().Name(), after - before);
        return;
    }
    // Must run before pendingBar_ is overwritten, or the earlier total would be lost: when 10 to
    // 15 is cut off by 15 to 18, the bar hears 15 now and 18 later.
    PostBarUpdate();  // the toast this one cuts off
    pendingBar_ = BarUpdate{
        gain == Gain::Crystal ? NotificationID::BAR_CRYSTAL_CHANGE : NotificationID::BAR_STAR_CHANGE, after};

    got->GetNode().SetActive(true);
    gold->GetNode().SetActive(false);
    star->GetNode().SetActive(false);
    engine::Sprite& icon = gain == Gain::Crystal ? *gold : *star;
    icon.GetNode().SetActive(true);
    num->SetText(std::to_string(after - before));
    // Needs the new text in place, since it reads the amount's width.
    Layout(gain, icon);

    restY_ = gain == Gain::Crystal ? crystalRestY : 0;
    engine::Node& banner = got->GetNode();
    banner.SetLocalPosition({0, restY_ - kRise, 0});
    got->SetAlpha(0);
    MyExtension::TPosition(banner, kMoveSeconds, {0, restY_, 0});
    auto& fadeIn = engine::TweenAlpha::Begin(banner, kMoveSeconds, 1);
    fadeIn.SetOnFinished([this] { FadeOut(); });
    fadeIn.PlayForward();
}

void Award::Layout(Gain gain, engine::Sprite& icon) {
    const float iconWidth = icon.width;
    const float amountWidth = num->width;
    // An icon 76 wide and an amount 60 wide meet at 76 - 68 = 8, so the pair spans -68 to 68.
    const float joint = iconWidth - (iconWidth + amountWidth) * 0.5f;
    PlaceAtX(icon.GetNode(), joint);
    PlaceAtX(num->GetNode(), joint);

    const float content = std::trunc(iconWidth + amountWidth);
    got->width = content + (gain == Gain::Crystal ? kCrystalPadding : kStarPadding);
    got->height = gain == Gain::Crystal ? kCrystalHeight : kStarHeight;
}

void Award::FadeOut() {
    if (!got) return;
    engine::Node& banner = got->GetNode();
    // The move waits out the same hold as the fade, so the banner stands still for a second before
    // both start.
    MyExtension::TPosition(banner, kMoveSeconds, {0, restY_ + kRise, 0}, kHoldSeconds);
    auto& fadeOut = engine::TweenAlpha::Begin(banner, kMoveSeconds, 0);
    fadeOut.delay = kHoldSeconds;
    fadeOut.SetOnFinished([this] { PostBarUpdate(); });
    fadeOut.PlayForward();
}

void Award::PostBarUpdate() {
    if (!pendingBar_) return;
    // Copied and cleared before notifying, so a gain raised by a listener cannot post this total
    // again.
    const BarUpdate update = *pendingBar_;
    pendingBar_.reset();
    NotificationCenter::Instance().Notify(update.id, update.total);
}
