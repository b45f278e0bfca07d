#pragma once
// SceneSingleton<T>: one instance of a service that lives in the scene as a component, made on first use.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Singleton.h"
#include "base/SingletonBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeName.h"

// The service keeps its constructors private and befriends SceneSingleton<T>:
//
//     class AdBridge : public SceneSingleton<AdBridge> {
//         friend class SceneSingleton<AdBridge>;
//         AdBridge() = default;
//         std::string GetMountObjectName() const override { return "[KORVALEN]"; }
//     };
//
// The instance sits on a node named after T, below the mount object. When that node is destroyed, the
// next access makes a new instance under the same mount object. Main thread only.
template <class T>
class SceneSingleton : public SingletonBehaviour {
public:
    static constexpr std::string_view ErrorMessage = TALLYFERN_SINGLETON_RULE;

    static T& Instance() {
        static_assert(!std::is_constructible_v<T>, "a scene singleton type" TALLYFERN_SINGLETON_RULE);
        if (T* existing = instance.Get()) return *existing;

        engine::Scene& scene = engine::Scene::Current();
        const std::string_view typeName = engine::TypeName<T>();
        engine::Node* node = scene.CreateNode(std::string(typeName));
        auto& created =
            static_cast<T&>(node->AddComponent(std::unique_ptr<engine::Component>(new T()), typeName));

        const std::string mountName = created.GetMountObjectName();
        engine::Node* mount = scene.Find(mountName);
        if (!mount || mount == node) mount = scene.CreateNode(mountName);
        node->SetParent(mount, false);

        instance = &created;
        created.Init();
        return created;
    }

    // Tests only: forget the instance, so the next access makes a new one.
    static void ResetForTests() { instance.Reset(); }

protected:
    SceneSingleton() = default;

private:
    static inline engine::Ref<T> instance;
};
