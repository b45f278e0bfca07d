#pragma once
// Scene: the tree of nodes the game runs in, with its frame clock and timed sequences.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/time/Sequencer.h"

namespace engine {

// One frame, in order: Frame(dt) advances the clock, runs the steps other threads handed to the main thread
// (MainThreadQueue), starts components that became live, updates every
// live component, then resumes due timed sequences. The loop draws, then EndFrame() resumes sequences
// waiting for the end of the frame and frees destroyed nodes. Step() does both, for runs without drawing.
// Contract: main thread only.
class Scene {
public:
    // The newest scene becomes the current one until it is destroyed.
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene the game runs in. Precondition: one exists.
    static Scene& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    // --- Nodes -------------------------------------------------------------------------------------
    // A new active node, at the top of the scene when parent is nullptr.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // The first node of that name anywhere in the scene, depth first, active or not.
    Node* Find(std::string_view name) const;
    std::size_t TopLevelCount() const { return root_->ChildCount(); }
    Node* TopLevelAt(std::size_t index) const { return root_->GetChild(index); }
    // Copies a node tree with its components, below parent (or at the top). References that components
    // hold to nodes and components inside the copied tree point at the copies; other references stay.
    Node* Instantiate(const Node& original, Node* parent = nullptr);

    // --- Frames ------------------------------------------------------------------------------------
    void Frame(double unscaledSeconds);
    void EndFrame();
    void Step(double unscaledSeconds) {
        Frame(unscaledSeconds);
        EndFrame();
    }
    // Steps with a fixed step until `seconds` of unscaled time have passed (tests and headless runs).
    void RunFor(double seconds, double step = 1.0 / 60.0);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Sequencer& GetSequencer() { return sequencer_; }
    std::size_t LiveComponentCount() const;

private:
    friend class Node;
    friend class Component;
    friend class NodeCopier;

    void MakeLive(Component& component);
    void EndLive(Component& component);
    void Bury(std::unique_ptr<Object> object) { graveyard_.push_back(std::move(object)); }
    void CompactLive();

    static inline Scene* current_ = nullptr;
    Scene* previous_ = nullptr;

    Clock clock_;
    Sequencer sequencer_{clock_};
    std::unique_ptr<Node> root_;
    std::vector<Component*> live_;          // update order; null where a component stopped being live
    std::vector<Component*> pendingStart_;  // live components whose Start has not run yet
    std::vector<std::unique_ptr<Object>> graveyard_;
    bool liveHasHoles_ = false;
    int updating_ = 0;
};

}  // namespace engine
