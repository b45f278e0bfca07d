#pragma once
// ButtonZoom: on a press, shrinks a node and grows it back, then raises OnFinished.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class UIEventListener;
}

// Hears the press through the node's UIEventListener (the node needs a collider). A press, while the
// component is live, tweens tweenTarget's scale to `min` over `duration` and then to (1, 1, 1) over
// `duration`; OnFinished is raised when that ends, 2 × duration after the press whether or not the
// pointer was released meanwhile. Disabling the component after it started puts a zooming target back
// at initScale and stops its scale tween, so a button hidden mid-zoom shows at its normal size again.
// A copy starts without OnFinished subscribers.
class ButtonZoom : public engine::Component {
public:
    engine::Ref<engine::Node> tweenTarget;  // the own node when empty
    engine::Vec3 min{0.8f, 0.8f, 0.8f};
    float duration = 0.1f;  // each half of the zoom, seconds of game time
    engine::Event<> OnFinished;
    engine::Vec3 initScale = engine::Vec3::One();  // the own node's local scale at start
    bool isStart = false;

    ButtonZoom() = default;
    ButtonZoom(const ButtonZoom& other);
    ~ButtonZoom() override = default;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Node& Target() const;
    void Zoom();

    engine::Ref<engine::UIEventListener> listener_;
    engine::Event<>::Token pressToken_ = 0;
};
