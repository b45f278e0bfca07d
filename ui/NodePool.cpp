/*
 * Reuses scene nodes so that a template is copied only when no live free node is left. Recycle
 * switches a node off and pushes it on its pool's stack; Instantiate finds or makes the pool
 * through PoolFor and lets HandOut take the node pushed last. The pools share one map, looked up
 * by key, until ReleaseAll empties it.
 */
#include "ui/NodePool.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"

namespace {

struct Pool {
    std::vector<engine::Ref<engine::Node>> stack;  // free instances, the last kept on top
    engine::Ref<engine::Node> templateNode;        // copied when the stack is empty
    std::string key;
};

// Built on the first call. The transparent comparison lets find and contains take a string_view
// without making a string.
std::map<std::string, Pool, std::less<>>& Dict() {
    static std::map<std::string, Pool, std::less<>> dict;
    return dict;
}

// `templateNode` counts only when the pool is new; an existing pool keeps the template it started
// with. The returned reference stays valid when other pools are added, as map entries do not move.
Pool& PoolFor(std::string_view key, engine::Node* templateNode) {
    auto& dict = Dict();
    auto it = dict.find(key);
    if (it == dict.end()) it = dict.emplace(std::string(key), Pool{{}, templateNode, std::string(key)}).first;
    return it->second;
}

engine::Node* HandOut(Pool& pool, engine::Node* parent, engine::Vec3 localPosition) {
    while (!pool.stack.empty()) {
        const engine::Ref<engine::Node> instance = pool.stack.back();
        pool.stack.pop_back();
        if (!instance) continue;
        // Parent and position are set before activation, so the node becomes active already in its
        // new place.
        instance->SetParent(parent, false);
        instance->SetLocalPosition(localPosition);
        instance->SetActive(true);
        return instance.Get();
    }
    engine::Node* templateNode = pool.templateNode.Get();
    if (!templateNode) {
        engine::Log::Error("NodePool: pool \"{}\" has no template; nothing handed out", pool.key);
        return nullptr;
    }
    // The template stands in for the copy at the copy's place for a moment, so the copy's first
    // life-cycle hooks already see where it will stand.
    const engine::Vec3 kept = templateNode->LocalPosition();
    templateNode->SetLocalPosition(localPosition);
    engine::Node* copy = templateNode->GetScene().Instantiate(*templateNode, parent);
    templateNode->SetLocalPosition(kept);
    copy->SetName(pool.key);
    copy->SetActive(true);
    return copy;
}

}  // namespace

bool NodePool::IsLoaded(std::string_view name) {
    return Dict().contains(name);
}

engine::Node* NodePool::Instantiate(std::string_view name, engine::Node* parent, engine::Vec3 localPosition) {
    // The template is loaded only for a name without a pool; otherwise the nullptr is ignored by
    // PoolFor.
    Pool& pool = IsLoaded(name) ? PoolFor(name, nullptr) : PoolFor(name, engine::TemplateLibrary::Load(name));
    return HandOut(pool, parent, localPosition);
}

engine::Node* NodePool::Instantiate(engine::Node& node, engine::Node* parent, engine::Vec3 localPosition) {
    return HandOut(PoolFor(node.Name(), &node), parent, localPosition);
}

void NodePool::Recycle(engine::Node& go) {
    Recycle(go, go.Name());
}

void NodePool::Recycle(engine::Node& go, std::string_view name) {
    if (go.IsDestroyed()) {
        engine::Log::Warning("NodePool: a destroyed node cannot be kept for \"{}\"", name);
        return;
    }
    // For a new name `go` becomes both the template and the first free instance: the next request
    // gets `go` itself, and one after that, with the stack empty, a copy of it.
    Pool& pool = PoolFor(name, &go);
    const auto kept = [&go](const engine::Ref<engine::Node>& instance) { return instance.Get() == &go; };
    // A node on the stack twice would be handed to two users at once.
    if (std::any_of(pool.stack.begin(), pool.stack.end(), kept)) return;
    go.SetActive(false);
    pool.stack.emplace_back(&go);
}

// Recycling leaves each child where it is, so the count stays fixed while walking.
void NodePool::RecycleChildren(engine::Node& go) {
    const std::size_t count = go.ChildCount();
    for (std::size_t i = 0; i < count; ++i)
        if (engine::Node* child = go.GetChild(i)) Recycle(*child);
}

void NodePool::ReleaseAll() {
    auto& dict = Dict();
    for (auto& [key, pool] : dict) pool.stack.clear();
    dict.clear();
}
