#pragma once
// NodeCopier: copies a node tree and points the copies' references at the copied objects.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Node;
class Object;
class RefBase;

// Every Ref copied while a copier is at work (on this thread) reports itself; once the whole tree is
// copied, each reported Ref whose target was copied is pointed at the copy. A component therefore only
// has to hold its node and component references as Ref<T> to be copied correctly.
class NodeCopier {
public:
    static Node* Copy(const Node& original, Node& parent);

    static NodeCopier* Active() { return active_; }
    void Record(RefBase& ref, const Object* target);
    void Forget(const RefBase& ref);

private:
    NodeCopier() = default;
    std::unique_ptr<Node> CopyTree(const Node& original, Node& newParent);
    void Remap();

    static thread_local inline NodeCopier* active_ = nullptr;
    std::unordered_map<const Object*, Object*> copies_;
    std::vector<std::pair<RefBase*, const Object*>> refs_;
};

}  // namespace engine
