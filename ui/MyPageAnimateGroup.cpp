/*
 * Gathers the live animations and colliders below a page, staggers the animations by index, and
 * plays them in or out with one joint completion. Init must run before PlayOut or PlayIn, since it
 * fills both collections and disables the colliders. Play copies what it needs into a counter
 * shared by the animations' callbacks, and the callback that completes the count enables the
 * colliders again and then calls the caller.
 */
#include "ui/MyPageAnimateGroup.h"

#include <memory>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace {

constexpr float staggerSeconds = 0.4f;

// An inactive node ends the descent, so its whole subtree is left out. Parents come before their
// children in the result.
template <class T>
void CollectLive(engine::Node& node, std::vector<T*>& found) {
    if (!node.ActiveInHierarchy()) return;
    for (T* component : node.GetComponents<T>())
        if (component->Enabled()) found.push_back(component);
    for (std::size_t child = 0; child < node.ChildCount(); ++child) CollectLive(*node.GetChild(child), found);
}

}  // namespace

void MyPageAnimateGroup::Init(engine::Node& go, SwitcherAnimateDir dir) {
    animations.clear();
    interactives.clear();

    std::vector<BaseAnimation*> found;
    CollectLive(go, found);
    for (BaseAnimation* animation : found) animation->Init();
    // Containers may have renumbered the others, so collect again before grouping.
    found.clear();
    CollectLive(go, found);

    std::vector<engine::BoxCollider2D*> colliders;
    CollectLive(go, colliders);
    // Only colliders enabled at this moment are recorded, so one that was already off stays off
    // after the play.
    for (engine::BoxCollider2D* collider : colliders) {
        interactives.emplace_back(collider);
        collider->SetEnabled(false);
    }

    // An animation with index -1 is left out entirely: it gets no delay, is not played and does
    // not count towards completion.
    for (BaseAnimation* animation : found)
        if (animation->index != -1) animations[animation->index].emplace_back(animation);

    const std::size_t count = animations.size();
    std::size_t position = 0;
    for (auto& [index, group] : animations) {
        // The rank is the place among the distinct indexes, so gaps do not matter. Indexes 2, 5
        // and 9 arriving get ranks 0, 1, 2 and delays of 0, about 0.13 and about 0.27 s; leaving,
        // the order is reversed.
        const std::size_t rank = dir == SwitcherAnimateDir::In ? position : count - 1 - position;
        for (auto& animation : group)
            animation->delay = staggerSeconds / static_cast<float>(count) * static_cast<float>(rank);
        ++position;
    }
    // A second pass, because the animation being followed may sit in a later group whose delay is
    // set only when the first pass ends.
    for (auto& [index, group] : animations)
        for (auto& animation : group)
            if (animation->sameDelayAnimation) animation->delay = animation->sameDelayAnimation->delay;
}

void MyPageAnimateGroup::PlayOut(Callback playOverCallback) {
    Play(true, std::move(playOverCallback));
}

void MyPageAnimateGroup::PlayIn(Callback playOverCallback) {
    Play(false, std::move(playOverCallback));
}

std::size_t MyPageAnimateGroup::GetAnimationsCount() const {
    std::size_t count = 0;
    for (const auto& [index, group] : animations) count += group.size();
    return count;
}

void MyPageAnimateGroup::Play(bool out, Callback playOverCallback) {
    struct Progress {
        std::size_t total = 0;
        std::size_t finished = 0;
        std::vector<engine::Ref<engine::BoxCollider2D>> interactives;
        Callback playOver;

        void Finish() {
            for (auto& collider : interactives) {
                if (!collider) continue;
                collider->SetEnabled(true);
                if (auto* button = collider->GetNode().GetComponent<engine::Button>())
                    button->SetState(engine::Button::State::Normal, true);
            }
            if (playOver) playOver();
        }
    };
    auto progress = std::make_shared<Progress>();
    progress->total = GetAnimationsCount();
    progress->interactives = interactives;
    progress->playOver = std::move(playOverCallback);
    // With nothing to play no callback would ever arrive, and the colliders would stay disabled.
    if (progress->total == 0) {
        progress->Finish();
        return;
    }
    // Copied first: a completion that runs at once may start the next page's group.
    auto playing = animations;
    for (auto& [index, group] : playing)
        for (auto& animation : group) {
            if (!animation) continue;
            auto done = [progress] {
                // The total is fixed before the first animation starts, so one that completes at
                // once cannot end the play while others are still to start.
                if (++progress->finished == progress->total) progress->Finish();
            };
            if (out)
                animation->PlayOut(done);
            else
                animation->PlayIn(done);
        }
}
