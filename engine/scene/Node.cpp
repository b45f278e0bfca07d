/*
 * Keeps a tree of owned nodes and carries changes of place, activity and lifetime through it to
 * the components. Tree edits go through Detach and AppendChild, which hand over the owning pointer
 * and keep parent_ in step; moving or switching a node ends in RefreshActivity, which starts a
 * walk only when the effective state changes. Component hooks may edit the tree during a walk, so
 * removed objects go to the scene's graveyard instead of being freed on the spot. World transforms
 * are not cached: each query climbs the parents.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Node::~Node() = default;

std::unique_ptr<Node> Node::Make(Scene& scene, std::string name) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Node>(new Node(scene, std::move(name)));
}

// --- Hierarchy -----------------------------------------------------------------------------------------

Node* Node::Parent() const {
    // The hidden root is reported as no parent, which also ends the climb of the world transform
    // methods below it.
    return parent_ == scene_.root_.get() ? nullptr : parent_;
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child of that name.
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

Node* Node::CreateChild(std::string name) {
    return scene_.CreateNode(std::move(name), this);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    Node* target = parent ? parent : scene_.root_.get();
    // Asking for the current parent changes nothing, not even the sibling order.
    if (IsDestroyed() || target == parent_) return;
    if (target == this || target->IsChildOf(*this)) {
        Log::Error("Node: cannot move \"{}\" below \"{}\", which is inside it", name_, target->name_);
        return;
    }
    if (&target->scene_ != &scene_) {
        Log::Error("Node: cannot move \"{}\" into another scene", name_);
        return;
    }
    // Read the world values before Detach clears parent_; afterwards they would equal the local
    // ones.
    const Vec3 worldPosition = WorldPosition();
    const Quat worldRotation = WorldRotation();
    const Vec3 worldScale = LossyScale();

    target->AppendChild(Detach());
    if (keepWorldTransform) {
        const bool topLevel = target == scene_.root_.get();
        // With an unrotated target at x = 10 and scale 2, a node at world x = 14 gets local x =
        // (14 - 10) / 2 = 2.
        localPosition_ = topLevel ? worldPosition : target->InverseTransformPoint(worldPosition);
        localRotation_ = topLevel ? worldRotation : target->WorldRotation().Inverse() * worldRotation;
        localScale_ = topLevel ? worldScale : Vec3::Divide(worldScale, target->LossyScale());
    }
    // The new parent may differ in activity from the old one, so the hooks run here, once the tree
    // and the transform are final.
    RefreshActivity();
}

// Needs an attached node: parent_ is dereferenced without a check.
std::size_t Node::SiblingIndex() const {
    const auto& siblings = parent_->children_;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
    auto& siblings = parent_->children_;
    const std::size_t from = SiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D. The list holds at least this node, so size() - 1 cannot wrap, and a larger index means
    // last.
    index = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The caller becomes the owner and must attach or bury the node; dropping the result frees the
// whole subtree.
std::unique_ptr<Node> Node::Detach() {
    auto& siblings = parent_->children_;
    const auto it = siblings.begin() + static_cast<std::ptrdiff_t>(SiblingIndex());
    auto self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::AppendChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

// The raw pointers outlast a Destroy made during the walk, because the graveyard keeps the nodes.
// They may have moved elsewhere, so the activity walks check parent_ again.
std::vector<Node*> Node::ChildSnapshot() const {
    std::vector<Node*> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& child : children_) snapshot.push_back(child.get());
    return snapshot;
}

// --- Activity ------------------------------------------------------------------------------------------

void Node::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    RefreshActivity();
}

void Node::RefreshActivity() {
    // A detached node counts as inactive. The root has no parent either, so the scene sets its
    // flag directly.
    const bool shouldBeActive = activeSelf_ && parent_ && parent_->activeInHierarchy_;
    if (shouldBeActive == activeInHierarchy_) return;
    if (shouldBeActive)
        PropagateActivation();
    else
        PropagateDeactivation();
}

// Parents first; each component gets Awake then OnEnable before the next. A hook may change the tree,
// so every step re-checks that this node is still meant to be active.
void Node::PropagateActivation() {
    // Set before the hooks run, so that children and components they add become active at once;
    // the loops below then find those already handled and skip them.
    activeInHierarchy_ = true;
    // Awake and OnEnable may add components, which can reallocate the vector; an index survives
    // that where an iterator would not.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;
        Component& component = *components_[i];
        if (!component.awoken_) {
            component.awoken_ = true;
            component.Awake();
        }
        if (activeInHierarchy_ && component.enabled_ && !component.live_ && !component.IsDestroyed())
            scene_.MakeLive(component);
    }
    for (Node* child : ChildSnapshot())
        if (activeInHierarchy_ && child->parent_ == this && child->activeSelf_ && !child->activeInHierarchy_)
            child->PropagateActivation();
}

// Children first, then this node's components.
void Node::PropagateDeactivation() {
    for (Node* child : ChildSnapshot())
        if (child->parent_ == this && child->activeInHierarchy_) child->PropagateDeactivation();
    // Cleared before the components' hooks, so OnDisable already sees the node as inactive.
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        // Done for components that are not live too, since a disabled one may still own sequences.
        scene_.sequencer_.StopOwnedBy(&component);
        if (component.live_) scene_.EndLive(component);
    }
}

// --- Transform -----------------------------------------------------------------------------------------

Vec3 Node::WorldPosition() const {
    return Parent() ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Node::SetWorldPosition(Vec3 position) {
    localPosition_ = Parent() ? parent_->InverseTransformPoint(position) : position;
}

Quat Node::WorldRotation() const {
    return Parent() ? parent_->WorldRotation() * localRotation_ : localRotation_;
}

Vec3 Node::LossyScale() const {
    return Parent() ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Node::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move. With position (10, 0, 0), a quarter turn about z and scale 2,
    // local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    return WorldPosition() + WorldRotation() * Vec3::Scale(LossyScale(), local);
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order. An axis with zero scale cannot be undone and yields
    // 0.
    return Vec3::Divide(WorldRotation().Inverse() * (world - WorldPosition()), LossyScale());
}

// --- Components ----------------------------------------------------------------------------------------

Component& Node::AddComponent(std::unique_ptr<Component> component, std::string_view typeName) {
    component->typeName_ = typeName;
    return Attach(std::move(component));
}

Component& Node::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner and the list entry must be in place before Awake, which may already use the node.
    // On an inactive node Awake waits for PropagateActivation.
    added.node_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        added.awoken_ = true;
        added.Awake();
        if (activeInHierarchy_ && added.enabled_ && !added.live_ && !added.IsDestroyed())
            scene_.MakeLive(added);
    }
    return added;
}

void Node::RemoveComponent(Component& component) {
    const auto it = std::find_if(components_.begin(), components_.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
    if (it == components_.end()) return;
    scene_.sequencer_.StopOwnedBy(&component);
    if (component.live_) scene_.EndLive(component);
    // A component that never had Awake gets no OnDestroy.
    if (component.awoken_) component.OnDestroy();
    component.MarkDestroyed();
    // OnDestroy may have changed the list: find the component again before burying it.
    const auto at = std::find_if(components_.begin(), components_.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
    std::unique_ptr<Component> owned = std::move(*at);
    components_.erase(at);
    // Burying keeps the memory until the end of the frame, so a component can remove itself from
    // one of its own methods.
    scene_.Bury(std::move(owned));
}

// --- Messages ------------------------------------------------------------------------------------------

bool Node::SendMessage(std::string_view method, std::optional<std::string_view> argument) {
    // Receivers are fixed up front: a component added by a handler does not get this message, and
    // one removed by a handler is skipped through IsDestroyed.
    std::vector<Component*> receivers;
    receivers.reserve(components_.size());
    for (const auto& component : components_) receivers.push_back(component.get());
    bool handled = false;
    for (Component* component : receivers)
        if (!component->IsDestroyed() && component->ReceiveMessage(method, argument)) handled = true;
    return handled;
}

// --- Destruction ---------------------------------------------------------------------------------------

void Node::Destroy() {
    if (IsDestroyed() || this == scene_.root_.get()) return;
    // Runs OnDisable through the active subtree before EndLife begins with OnDestroy.
    if (activeInHierarchy_) PropagateDeactivation();
    EndLife();
    // An OnDisable hook may have called Destroy on this node already; that inner call detached it,
    // leaving parent_ null. Burying this node keeps its descendants too, as it owns them.
    if (parent_) scene_.Bury(Detach());
}

void Node::EndLife() {
    for (Node* child : ChildSnapshot()) child->EndLife();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        scene_.sequencer_.StopOwnedBy(&component);
        // Catches a component that a hook made live again after the deactivation walk.
        if (component.live_) scene_.EndLive(component);
        if (component.awoken_ && !component.IsDestroyed()) component.OnDestroy();
        // Marked only after OnDestroy, so Refs to the component still resolve inside its own hook.
        component.MarkDestroyed();
    }
    MarkDestroyed();
}

}  // namespace engine
