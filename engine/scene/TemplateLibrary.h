#pragma once
// TemplateLibrary: the game's node templates by name, built from code on first use and kept.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

// A template is registered as a function that builds it below a given root node (named after the
// template). The first Load builds it under a hidden, inactive holder node at the top of the current
// scene; later loads return that same node. Templates are never live themselves: copy them with
// Scene::Instantiate (the object pool does). A template whose scene has gone is built again in the
// current one. Contract: main thread only.
class TemplateLibrary {
public:
    using Build = std::function<void(Node& root)>;

    // Registering a name again replaces its builder for later builds; a template already built stays.
    static void Register(std::string name, Build build);
    // The template, built on first use; nullptr, with a warning naming it, when the name is unknown or
    // there is no scene.
    static Node* Load(std::string_view name);

    // Tests only: forget every builder and destroy the templates built so far.
    static void ResetForTests();
};

}  // namespace engine
