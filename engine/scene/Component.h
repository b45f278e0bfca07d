#pragma once
// Component: behaviour attached to a node, with the life-cycle hooks the scene calls.
//
// Life cycle, the one order every component can rely on:
//   Awake      once, the first time the node is active in the hierarchy (at AddComponent when it already
//              is; a node made inactive gets it only when first activated). Called even when disabled.
//   OnEnable   each time the component becomes live: node active in the hierarchy and component enabled.
//              Per node, each component gets Awake then OnEnable before the next component; parents go
//              before their children.
//   Start      once, before the component's first Update, at the start of the next frame it is live in.
//   Update     every frame while live, in the order components became live.
//   OnDisable  each time it stops being live (disabled, node or an ancestor deactivated, destroyed).
//              Children go before their parents.
//   OnDestroy  once, when the component or its node is destroyed, if Awake ran; children first.
// Deactivating the node (or an ancestor) or destroying it ends the component's timed sequences; merely
// disabling the component does not. The base class drives these hooks: overrides never chain them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Sequencer.h"

namespace engine {

class Node;
class Scene;

class Component : public Object {
public:
    Component() = default;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;
    std::string_view TypeName() const { return typeName_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Live: enabled, on a node active in the hierarchy, not destroyed.
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Timed sequences owned by this component. Starting one on a node that is not active in the
    // hierarchy does nothing but log a warning (the sequence would end at once anyway).
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    // Delivers a named message to this component; false when it has no handler of that name.
    bool ReceiveMessage(std::string_view method, std::optional<std::string_view> argument);

protected:
    // A copy carries the settings (enabled flag, message handlers) but none of the life-cycle state.
    Component(const Component& other);

    // Registers a handler for a named message; the method takes nothing or one text argument.
    //     HandleMessage<&HomePage::Play>("Play");
    template <auto Method>
    void HandleMessage(std::string method);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    friend class NodeCopier;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    using Invoker = void (*)(Component&, std::string_view);
    struct MessageHandler {
        std::string method;
        Invoker invoke;
        bool takesArgument;
    };

    template <class Method>
    struct MethodTraits;

    Node* node_ = nullptr;
    Cloner cloner_ = nullptr;
    std::string_view typeName_;
    std::vector<MessageHandler> handlers_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    int liveSlot_ = -1;
};

template <class C>
struct Component::MethodTraits<void (C::*)()> {
    using Class = C;
    static constexpr bool takesArgument = false;
};
template <class C>
struct Component::MethodTraits<void (C::*)(const std::string&)> {
    using Class = C;
    static constexpr bool takesArgument = true;
};
template <class C>
struct Component::MethodTraits<void (C::*)(std::string_view)> {
    using Class = C;
    static constexpr bool takesArgument = true;
};

template <auto Method>
void Component::HandleMessage(std::string method) {
    using Traits = MethodTraits<decltype(Method)>;
    Invoker invoke = [](Component& self, std::string_view argument) {
        auto& receiver = static_cast<typename Traits::Class&>(self);
        if constexpr (Traits::takesArgument) {
            (receiver.*Method)(std::string(argument));
        } else {
            (void)argument;
            (receiver.*Method)();
        }
    };
    handlers_.push_back({std::move(method), invoke, Traits::takesArgument});
}

}  // namespace engine

#include "engine/scene/Node.h"

template <class T>
T* engine::Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
