#pragma once
// FinishMark: the status icon that group rows and level rows share.

#include "engine/ui/Sprite.h"

// A finished group or level shows "icon-complete" tinted pure green; anything else "icon-progress" in
// mid grey.
inline void ShowFinishMark(engine::Sprite& mark, bool finished) {
    mark.spriteName = finished ? "icon-complete" : "icon-progress";
    mark.color = finished ? engine::Color{0, 1, 0, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
}
