#pragma once
// MyExtension: delayed calls owned by a component, tween shortcuts and the level-finish flag strings.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

struct MyExtension {
    // Runs `action` once, `delay` seconds of game time later (never inside this call, even for 0), as a
    // timed sequence of `behaviour`: if its node is deactivated or destroyed first, the action never runs.
    static engine::SequenceId DelayDo(engine::Component& behaviour, std::function<void()> action,
                                      double delay);

    // Tween shortcuts: from the node's current local value to the end value over `duration`, starting
    // after `delay`, with `callback` as the only finish callback. Each replaces the node's running tween
    // of that kind.
    static engine::TweenPosition& TPosition(engine::Node& go, float duration, engine::Vec3 endPosition,
                                            float delay = 0, std::function<void()> callback = {});
    static engine::TweenScale& TScale(engine::Node& go, float duration, engine::Vec3 endScale,
                                      float delay = 0, std::function<void()> callback = {});
    static engine::TweenRotation& TRotation(engine::Node& go, float duration, engine::Quat endRotation,
                                            float delay = 0, std::function<void()> callback = {});
    // Drops the finish callbacks of every tween on the node and switches them off where they are.
    static void StopTween(engine::Node& go);

    // Level-finish flag strings, as LevelFlags reads and writes them.
    static int FlagCount(std::string_view str);
    static std::string SetFlag(std::string_view str, std::size_t index_from_left, bool isOn);
    static bool IsFlagOn(std::string_view str, std::size_t index_from_left);
};
