#pragma once
// Node: a named element of the scene tree, with a transform, an active flag and components.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeName.h"

namespace engine {

class Component;
class Scene;

// The scene owns every node; hold nodes you do not own through Ref<Node>.
// Changes to the tree from inside life-cycle hooks, messages or updates are safe: walks over children and
// components work on a snapshot, and destroyed nodes are only freed at the end of the frame.
class Node final : public Object {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    Scene& GetScene() const { return scene_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- Hierarchy ---------------------------------------------------------------------------------
    // nullptr for a node at the top of the scene.
    Node* Parent() const;
    std::size_t ChildCount() const { return children_.size(); }
    Node* GetChild(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // The first direct child with this name.
    Node* FindChild(std::string_view name) const;
    // The first node with this name in the subtree below this one, depth first.
    Node* FindDescendant(std::string_view name) const;
    Node* CreateChild(std::string name);
    // nullptr moves the node to the top of the scene. With keepWorldTransform the node stays where it is
    // on screen; without it, its local transform is kept. Moving a node below itself is refused.
    void SetParent(Node* parent, bool keepWorldTransform = true);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const Node& ancestor) const;

    // --- Activity ----------------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- Transform ---------------------------------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation) { localRotation_ = rotation; }
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::FromEuler(degrees); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }

    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    Quat WorldRotation() const;
    // The scale in the world, ignoring the skew that rotated non-uniform parents would add.
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- Components --------------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // For components the node cannot construct itself (private constructors). Such a component is not
    // copied when the node tree is copied, unless it is copy constructible and added the typed way.
    Component& AddComponent(std::unique_ptr<Component> component, std::string_view typeName);
    void RemoveComponent(Component& component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This node first, then its descendants depth first; inactive ones included.
    template <class T>
    T* GetComponentInChildren() const;
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_[index]; }

    // --- Messages ----------------------------------------------------------------------------------
    // Delivers a named message with an optional text to every component of this node (not its children)
    // that handles the name, whether the node is active or not. A message nobody handles is dropped;
    // the result tells whether anybody handled it.
    bool SendMessage(std::string_view method, std::optional<std::string_view> argument = std::nullopt);

    // --- Destruction -------------------------------------------------------------------------------
    // Ends the node and its subtree now (OnDisable, OnDestroy, sequences stopped, Refs empty); the memory
    // is freed at the end of the frame.
    void Destroy();

private:
    friend class Scene;
    friend class NodeCopier;

    Node(Scene& scene, std::string name);
    static std::unique_ptr<Node> Make(Scene& scene, std::string name);

    Component& Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> Detach();
    void AppendChild(std::unique_ptr<Node> child);
    void RefreshActivity();
    void PropagateActivation();
    void PropagateDeactivation();
    void EndLife();
    std::vector<Node*> ChildSnapshot() const;

    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& original);

    Scene& scene_;
    std::string name_;
    Node* parent_ = nullptr;  // the scene's hidden root for top-level nodes
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <class T>
std::unique_ptr<Component> Node::CloneAs(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
}

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) component->cloner_ = &CloneAs<T>;
    component->typeName_ = engine::TypeName<T>();
    return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
}

template <class T>
T* Node::GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
        if (T* found = child->GetComponentInChildren<T>()) return found;
    return nullptr;
}

}  // namespace engine
