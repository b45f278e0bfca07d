#include "play/round/Word.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "play/round/OrderWords.h"
#include "services/ComfortSettings.h"
#include "services/SoundManager.h"
#include "ui/MyExtension.h"
#include "ui/ShakeEffect.h"
#include "ui/Theme.h"

namespace {

void SetSide(engine::Ref<engine::Sprite>& sprite, float side) {
    if (!sprite) return;
    sprite->width = side;
    sprite->height = side;
}

constexpr float kFaceRise = 0.05f;     // of the tile's side
constexpr float kMostFace = 0.8f;      // of the tile's side, the largest character
constexpr float kShakeOffset = 0.15f;  // of the tile's side, the first swing of a shake

// Where the tile rests, and no shake running: a shake starts and ends there.
void SettleShake(Word& tile) {
    auto* shake = tile.GetComponent<ShakeEffect>();
    if (!shake || !shake->Enabled()) return;
    tile.GetNode().SetLocalPosition(shake->endPos);
    shake->SetEnabled(false);
}

// The colour-safe faces tell the states apart by outline and pattern too: entered tiles a thick solid
// outline, hinted ones a dashed outline and a corner mark, found ones hatching and a check mark.
const char* EnteredFace() {
    return theme::ColourSafe() ? "tile_bg3_safe" : "tile_bg3";
}
const char* HintFace() {
    return theme::ColourSafe() ? "tile_tip_safe" : "tile_tip";
}
constexpr const char* kFoundFace = "tile_found_safe";

void Post(NotificationID id, Word& tile) {
    Singleton<NotificationCenter>::Instance().Notify(id, &tile);
}

}  // namespace

const std::string& Word::text() const {
    static const std::string kNone;
    return label ? label->text() : kNone;
}

void Word::text(std::string value) {
    if (label) label->SetText(std::move(value));
}

void Word::size(int value) {
    const float side = static_cast<float>(value);
    SetSide(bg, side);
    SetSide(bg3, side);
    SetSide(bg0, side);
    SetSide(bg_tip, side);
    if (originalBgWidth > 0)
        SetSide(bg2, static_cast<float>(static_cast<int>(side / static_cast<float>(originalBgWidth) *
                                                         static_cast<float>(originalBg2Width))));
    if (auto* area = GetComponent<engine::BoxCollider2D>()) area->size = {side, side, 0};
    if (label) {
        // Large text scales the character, up to the most the tile's face holds.
        const float plain = static_cast<float>(static_cast<int>((side - 68) / 218 * 56 + 44));
        const float labelSide = std::min(std::ceil(plain * comfort::TextScale()), side * kMostFace);
        label->width = labelSide;
        label->height = labelSide;
        label->fontSize = labelSide;
        // Centred on the tile's face, which sits a little above its shadowed bottom edge.
        label->GetNode().SetLocalPosition({0, side * kFaceRise, 0});
    }
}

void Word::SetScale() {
    if (!bg) return;
    const float side = static_cast<float>(static_cast<int>(0.6f * bg->width));
    if (label) {
        label->width = side;
        label->height = side;
        label->fontSize = side;
    }
    if (auto* area = GetComponent<engine::BoxCollider2D>()) area->size = {side, side, 0};
}

void Word::dead(bool value) {
    if (value) {
        SettleShake(*this);
        selected(false);
        if (bg2) bg2->GetNode().SetActive(false);
        // Only the colour-safe look marks a found tile: the plain one lets the flight tell it.
        if (bg3 && theme::ColourSafe()) {
            bg3->spriteName = kFoundFace;
            bg3->GetNode().SetActive(true);
        }
    }
    dead_ = value;
}

void Word::selected(bool value) {
    selected_ = value;
    if (!bg3) return;
    bg3->spriteName = EnteredFace();
    bg3->GetNode().SetActive(value);
}

void Word::Awake() {
    if (bg) originalBgWidth = static_cast<std::int32_t>(bg->width);
    if (bg2) originalBg2Width = static_cast<std::int32_t>(bg2->width);
}

void Word::OnEnable() {
    // A tile recycled mid-shake would otherwise be pulled back to where it stood in the last round.
    if (auto* shake = GetComponent<ShakeEffect>()) shake->SetEnabled(false);
    dead_ = false;
    selected(false);
    if (bg_tip) bg_tip->spriteName = HintFace();
    if (bg2) bg2->GetNode().SetActive(false);
    auto& events = engine::UIEventListener::Get(GetNode());
    listener_ = &events;
    pressToken_ = events.onPress.Add([this](engine::Node&, bool pressed) { OnPress(pressed); });
    overToken_ = events.onDragOver.Add([this](engine::Node&, engine::Node*) { OnDragOver(); });
    outToken_ = events.onDragOut.Add([this](engine::Node&, engine::Node*) { OnDragOut(); });
    clickToken_ = events.onClick.Add([this](engine::Node&) { OnClick(); });
}

void Word::OnDisable() {
    if (!listener_) return;
    listener_->onPress.Remove(pressToken_);
    listener_->onDragOver.Remove(overToken_);
    listener_->onDragOut.Remove(outToken_);
    listener_->onClick.Remove(clickToken_);
    listener_.Reset();
}

void Word::OnPress(bool pressed) {
    if (OrderWords::instance) OrderWords::instance->InitCurTipAnimate(this);
    if (dead_) return;
    ScaleTo(pressed ? 0.9f : 1.0f);
    Post(NotificationID::WORD_TOUCH_DOWN, *this);
}

void Word::Rest() {
    if (!dead_) ScaleTo(1.0f);
}

void Word::Shake() {
    if (dead_) return;
    auto* shake = GetComponent<ShakeEffect>();
    if (!shake) return;
    SettleShake(*this);
    const float side = bg ? bg->width : 0;
    shake->Trigger(GetNode().LocalPosition() + engine::Vec3{side * kShakeOffset, 0, 0});
}

void Word::ScaleTo(float scale) {
    MyExtension::TScale(GetNode(), 0.2f, {scale, scale, scale}).ease = engine::Ease::EaseInOut;
}

void Word::OnDragOver() {
    if (OrderWords::instance) {
        OrderWords::instance->InitCurTipAnimate(this);
        OrderWords::instance->FollowPointer();
    }
    Enter();
}

void Word::OnDragMoved() {
    Enter();
}

void Word::OnDragOut() {
    if (!dead_) OnPress(false);
}

void Word::OnClick() {
    if (!dead_) Post(NotificationID::WORD_CLICK, *this);
}

void Word::Update() {
    const bool fingerLifted =
        engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
    if (engine::Input::GetMouseButtonUp(0) || fingerLifted) Release();
}

void Word::Enter() {
    OrderWords* controller = OrderWords::instance.Get();
    if (selected_ || dead_ || !controller || !controller->IsInputWordDirOK(*this)) return;
    selected(true);
    controller->InputWord(*this);
    OnPress(true);
    SoundManager::PlaySFX("sfx/button");
}

void Word::EnterByKey() {
    OrderWords* controller = OrderWords::instance.Get();
    if (selected_ || dead_ || !controller) return;
    selected(true);
    controller->InputWord(*this);
    OnPress(true);
    SoundManager::PlaySFX("sfx/button");
}

void Word::Release() {
    if (dead_) return;
    Post(NotificationID::WORD_TOUCH_UP, *this);
    if (OrderWords::instance) OrderWords::instance->Judge();
}
