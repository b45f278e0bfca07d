/*
 * Copies a node tree in two passes. CopyTree clones nodes and components depth first and maps each
 * original to its copy, while Refs copied by the components' copy constructors report themselves
 * to the thread's active copier. Remap then redirects the reported Refs whose targets have a copy.
 * Only after that is the new tree attached to its parent and activated.
 */
#include "engine/scene/NodeCopier.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

Node* NodeCopier::Copy(const Node& original, Node& parent) {
    NodeCopier copier;
    // Kept so that a copy begun while another is under way hands recording back to the outer one.
    NodeCopier* const outer = active_;
    active_ = &copier;
    // Built detached, so no life-cycle hook runs on a half-copied tree.
    std::unique_ptr<Node> copy = copier.CopyTree(original, parent);
    copier.Remap();
    active_ = outer;

    Node* placed = copy.get();
    parent.AppendChild(std::move(copy));
    placed->RefreshActivity();
    return placed;
}

std::unique_ptr<Node> NodeCopier::CopyTree(const Node& original, Node& newParent) {
    auto copy = Node::Make(original.scene_, original.name_);
    copy->parent_ = &newParent;  // transform queries during copying see the right parent
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    copy->activeSelf_ = original.activeSelf_;
    copies_[&original] = copy.get();

    for (const auto& component : original.components_) {
        // Only the typed AddComponent sets a cloner, and only for copy constructible types.
        if (!component->cloner_) {
            Log::Error("NodeCopier: component {} of node \"{}\" cannot be copied; the copy goes without it",
                       component->typeName_, original.name_);
            continue;
        }
        std::unique_ptr<Component> clone = component->cloner_(*component);
        clone->node_ = copy.get();
        copies_[component.get()] = clone.get();
        copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : original.children_) {
        auto childCopy = CopyTree(*child, *copy);
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

void NodeCopier::Record(RefBase& ref, const Object* target) {
    if (target) refs_.emplace_back(&ref, target);
}

// Drops a Ref that dies during copying, such as a temporary or an element relocated by a growing
// vector, so Remap does not write through its old address.
void NodeCopier::Forget(const RefBase& ref) {
    std::erase_if(refs_, [&ref](const auto& entry) { return entry.first == &ref; });
}

void NodeCopier::Remap() {
    active_ = nullptr;  // pointing a Ref must not record it again
    for (auto& [ref, target] : refs_)
        if (const auto it = copies_.find(target); it != copies_.end()) ref->PointAt(it->second);
}

}  // namespace engine
