/*
 * Passes a component's enabling and timed sequences on to its scene, and runs its message
 * handlers. Calls that need the scene test node_ first, because a component may not be attached
 * yet.
 */
#include "engine/scene/Component.h"

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// Members left out here take their in-class defaults, so a copy starts with no node and not live.
Component::Component(const Component& other)
    : Object(other),
      cloner_(other.cloner_),
      typeName_(other.typeName_),
      handlers_(other.handlers_),
      enabled_(other.enabled_) {}

Scene& Component::GetScene() const {
    // Requires a node: node_ is not checked here.
    return node_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a node only the flag changes.
    if (!node_ || IsDestroyed()) return;
    if (enabled && node_->ActiveInHierarchy() && !live_)
        GetScene().MakeLive(*this);
    else if (!enabled && live_)
        GetScene().EndLive(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
    if (!node_ || IsDestroyed() || !node_->ActiveInHierarchy()) {
        Log::Warning("{}: a timed sequence was not started because node \"{}\" is inactive", typeName_,
                     node_ ? node_->Name() : std::string("?"));
        // 0 tells the caller that nothing was started.
        return 0;
    }
    return GetScene().GetSequencer().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
    if (node_) GetScene().GetSequencer().Stop(id);
}

void Component::StopAllSequences() {
    if (node_) GetScene().GetSequencer().StopOwnedBy(this);
}

bool Component::ReceiveMessage(std::string_view method, std::optional<std::string_view> argument) {
    bool handled = false;
    // Handlers may register further handlers; index the copy-safe way.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].method != method) continue;
        // A missing argument arrives as empty text. Every handler of the name runs, including one
        // registered during this loop, as size() is read again each pass.
        handlers_[i].invoke(*this, argument.value_or(std::string_view{}));
        handled = true;
        // A handler may destroy its own component; the remaining ones are then skipped, but the
        // message still counts as handled.
        if (IsDestroyed()) break;
    }
    return handled;
}

}  // namespace engine
