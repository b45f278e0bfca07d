/*
 * Keeps one process-wide table from template name to a build function and the node it last built.
 * Registering stores only the function; a load runs it on a new child of an inactive holder node
 * when the cached node is empty or belongs to a scene other than the current one. The holder is
 * checked the same way, so the next load after a scene change recreates both.
 */
#include "engine/scene/TemplateLibrary.h"

#include <map>

#include "engine/io/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr std::string_view kHolderName = "[templates]";

struct Entry {
    TemplateLibrary::Build build;
    Ref<Node> built;
};

struct State {
    // The transparent comparator lets Load search with a string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries;
    Ref<Node> holder;
};

State& Get() {
    static State state;
    return state;
}

bool InCurrentScene(const Ref<Node>& node) {
    return node && &node->GetScene() == &Scene::Current();
}

Node& Holder() {
    State& state = Get();
    if (!InCurrentScene(state.holder)) {
        Node* holder = Scene::Current().CreateNode(std::string(kHolderName));
        holder->SetActive(false);  // nothing below it is drawn, hit or updated
        state.holder = holder;
    }
    return *state.holder;
}

}  // namespace

void TemplateLibrary::Register(std::string name, Build build) {
    auto& entries = Get().entries;
    if (const auto it = entries.find(name); it != entries.end()) {
        it->second.build = std::move(build);
        return;
    }
    entries.emplace(std::move(name), Entry{std::move(build), {}});
}

Node* TemplateLibrary::Load(std::string_view name) {
    auto& entries = Get().entries;
    const auto it = entries.find(name);
    if (it == entries.end() || !it->second.build) {
        Log::Warning("TemplateLibrary: no template named \"{}\"", name);
        return nullptr;
    }
    if (!Scene::HasCurrent()) {
        Log::Warning("TemplateLibrary: template \"{}\" needs a scene to be built in", name);
        return nullptr;
    }
    Entry& entry = it->second;
    if (!InCurrentScene(entry.built)) {
        Node* root = Holder().CreateChild(it->first);
        // Stored before the builder runs, so a builder that loads its own name gets this root back
        // instead of recursing without end.
        entry.built = root;
        entry.build(*root);
    }
    return entry.built.Get();
}

void TemplateLibrary::ResetForTests() {
    State& state = Get();
    if (state.holder) state.holder->Destroy();
    state = State{};
}

}  // namespace engine
