#pragma once
// NodePool: keeps inactive instances of node templates by key and hands them out again.

#include <string_view>

#include "engine/io/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeName.h"

// Class-level only; one pool per key. Every copy a pool makes is named exactly after its key, so that an
// instance returned by its own name finds the same pool. A pool's template is a resource template
// (engine::TemplateLibrary) or a node given directly; copies are made with Scene::Instantiate, so the
// references a template's components hold to its own nodes point into each copy. Free instances stay in
// the scene, inactive, under the parent they were last used under; one destroyed meanwhile is skipped.
// Main thread only.
class NodePool {
public:
    static bool IsLoaded(std::string_view name);

    // An active instance of the resource template `name`, under `parent` (the top of the scene when
    // nullptr) at `localPosition`: a free one, else a new copy, made where it will stand. nullptr, logged,
    // when the pool has neither.
    static engine::Node* Instantiate(std::string_view name, engine::Node* parent, engine::Vec3 localPosition);
    // The same with `node` as the template when no pool is keyed by its name yet.
    static engine::Node* Instantiate(engine::Node& node, engine::Node* parent, engine::Vec3 localPosition);
    // Typed forms: the instance's component T; nullptr, logged, when it has none.
    template <class T>
    static T* Instantiate(std::string_view name, engine::Node* parent, engine::Vec3 localPosition) {
        return ComponentOf<T>(Instantiate(name, parent, localPosition));
    }
    template <class T>
    static T* Instantiate(engine::Node& node, engine::Node* parent, engine::Vec3 localPosition) {
        return ComponentOf<T>(Instantiate(node, parent, localPosition));
    }

    // Deactivates `go` and keeps it for the pool named after it, or named `name`. A name without a pool
    // gets one whose template is `go` itself. An instance already kept is not kept twice.
    static void Recycle(engine::Node& go);
    static void Recycle(engine::Node& go, std::string_view name);
    static void RecycleChildren(engine::Node& go);

    // Forgets every pool and its free instances, which are left where they are, untouched.
    static void ReleaseAll();

private:
    template <class T>
    static T* ComponentOf(engine::Node* node) {
        if (!node) return nullptr;
        T* component = node->GetComponent<T>();
        if (!component)
            engine::Log::Error("NodePool: instance \"{}\" has no {}", node->Name(), engine::TypeName<T>());
        return component;
    }
};
