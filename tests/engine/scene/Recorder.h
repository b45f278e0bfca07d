/*
 * Turns hook calls into text entries such as "parent.a.Awake" so that tests can compare their
 * order, while updates, which come every frame, are merely counted.
 */
#pragma once
// Recorder: a test component that writes every life-cycle hook it receives into a shared journal.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

struct Recorder : engine::Component {
    explicit Recorder(std::vector<std::string>& journal, std::string tag = {})
        : journal_(&journal), tag_(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int updates = 0;

private:
    // The node's name is read when the hook runs, not when the component is built.
    void Note(const char* hook) {
        journal_->push_back((tag_.empty() ? GetNode().Name() : tag_) + "." + hook);
    }
    // Not owned: the journal must outlive the component, which still writes to it in OnDestroy.
    std::vector<std::string>* journal_;
    std::string tag_;
};
