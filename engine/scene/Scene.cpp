/*
 * Drives the frame and keeps the list of live components that it updates. Node calls MakeLive and
 * EndLive as activity changes; these fill live_ and pendingStart_, which Frame then walks. Hooks
 * can change both lists during a walk, so entries are nulled in place and compacted later.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/NodeCopier.h"
#include "engine/time/MainThreadQueue.h"

namespace engine {

Scene::Scene() : previous_(current_), root_(Node::Make(*this, "[root]")) {
    root_->activeInHierarchy_ = true;
    current_ = this;
}

Scene::~Scene() {
    // Destroy while the sequencer and lists still exist, because the hooks use them.
    for (Node* top : root_->ChildSnapshot()) top->Destroy();
    graveyard_.clear();
    if (current_ == this) current_ = previous_;
}

Scene& Scene::Current() {
    assert(current_ && "no scene exists");
    return *current_;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    Node* target = parent ? parent : root_.get();
    auto node = Node::Make(*this, std::move(name));
    Node* created = node.get();
    target->AppendChild(std::move(node));
    // Must follow AppendChild: activity is derived from the parent.
    created->RefreshActivity();
    return created;
}

Node* Scene::Find(std::string_view name) const {
    return root_->FindDescendant(name);
}

Node* Scene::Instantiate(const Node& original, Node* parent) {
    return NodeCopier::Copy(original, parent ? *parent : *root_);
}

void Scene::Frame(double unscaledSeconds) {
    clock_.Advance(unscaledSeconds);
    MainThreadQueue::Drain();
    ++updating_;
    // Start runs may make further components live; those start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i];
        // Null marks a component that stopped being live before its turn.
        if (component && component->live_ && !component->started_) {
            component->started_ = true;
            component->Start();
        }
    }
    pendingStart_.clear();
    const std::size_t count = live_.size();  // components made live during the walk update next frame
    for (std::size_t i = 0; i < count; ++i)
        if (Component* component = live_[i]; component && component->started_) component->Update();
    --updating_;
    sequencer_.Tick();
    CompactLive();
}

void Scene::EndFrame() {
    // Resumed before the graveyard is emptied, so what these sequences destroy is freed in this
    // same call.
    sequencer_.TickEndOfFrame();
    graveyard_.clear();
}

void Scene::RunFor(double seconds, double step) {
    // The margin of a millionth of a step keeps rounding in the summed time from causing one extra
    // step.
    const double end = clock_.UnscaledTime() + seconds - step * 1e-6;
    while (clock_.UnscaledTime() < end) Step(step);
}

std::size_t Scene::LiveComponentCount() const {
    return static_cast<std::size_t>(
        std::count_if(live_.begin(), live_.end(), [](auto* c) { return c != nullptr; }));
}

void Scene::MakeLive(Component& component) {
    component.live_ = true;
    component.liveSlot_ = static_cast<int>(live_.size());
    live_.push_back(&component);
    // Start runs once in a component's life, so one that is enabled again is not queued.
    if (!component.started_) pendingStart_.push_back(&component);
    // Last, so that a hook which ends the live state at once finds a valid slot to clear.
    component.OnEnable();
}

void Scene::EndLive(Component& component) {
    component.live_ = false;
    // Erasing would shift the later entries, making their liveSlot_ wrong and a running update
    // walk skip one.
    live_[static_cast<std::size_t>(component.liveSlot_)] = nullptr;
    component.liveSlot_ = -1;
    liveHasHoles_ = true;
    std::replace(pendingStart_.begin(), pendingStart_.end(), &component, static_cast<Component*>(nullptr));
    component.OnDisable();
}

void Scene::CompactLive() {
    if (!liveHasHoles_ || updating_ > 0) return;
    std::erase(live_, nullptr);
    // In [A, null, B], B moves from slot 2 to slot 1 and must learn it, or EndLive would clear the
    // wrong entry.
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = static_cast<int>(i);
    liveHasHoles_ = false;
}

}  // namespace engine
