#pragma once
// MyPageAnimateGroup: plays a page's element animations in index order and blocks its input meanwhile.

#include <functional>
#include <map>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Ref.h"
#include "ui/PageAnimations.h"
#include "ui/PageTypes.h"

// One group per page and direction. Init disables the page's enabled colliders; they come back, with
// their buttons shown normal, when the last animation has finished. The 0.4 s stagger is split evenly
// over the distinct indexes: ascending when arriving, descending when leaving. The group may be dropped
// once played; the play keeps what it needs.
class MyPageAnimateGroup {
public:
    using Callback = std::function<void()>;

    std::vector<engine::Ref<engine::BoxCollider2D>> interactives;
    std::map<int, std::vector<engine::Ref<BaseAnimation>>> animations;

    void Init(engine::Node& go, SwitcherAnimateDir dir);
    void PlayOut(Callback playOverCallback = {});
    void PlayIn(Callback playOverCallback = {});
    std::size_t GetAnimationsCount() const;

private:
    void Play(bool out, Callback playOverCallback);
};
