/*
 * Finds or makes the one component that takes the native side's answers and routes each to the
 * callback slot waiting for it. The constructor binds message names to private handlers. Callers
 * get the object from Instance, fill its slots and pass ReceiverName along with the request; the
 * handler later runs the matching slot.
 */
#include "services/MobileNativeBehaviour.h"

#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Runs a copy, so an action that makes a new request (and so replaces its own slot) finishes safely.
template <class Action, class... Args>
void RunSlot(const Action& slot, const Args&... args) {
    if (!slot) return;
    const Action action = slot;
    action(args...);
}

}  // namespace

MobileNativeBehaviour::MobileNativeBehaviour() {
    HandleMessage<&MobileNativeBehaviour::OnClickAlert>("OnClickAlert");
    HandleMessage<&MobileNativeBehaviour::OnUpdateFail>("OnUpdateFail");
    HandleMessage<&MobileNativeBehaviour::OnSavePhoto>("OnSavePhoto");
}

MobileNativeBehaviour* MobileNativeBehaviour::Instance() {
    if (!engine::Scene::HasCurrent()) {
        engine::Log::Error("MobileNative::there is no scene to receive the native side's answers in");
        return nullptr;
    }
    engine::Scene& scene = engine::Scene::Current();
    // A component kept from another scene is passed over, because PostAnswer looks the receiver up
    // by name in the current scene.
    if (MobileNativeBehaviour* kept = instance.Get(); kept && &kept->GetScene() == &scene) return kept;
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i) {
        if (auto* found = scene.TopLevelAt(i)->GetComponentInChildren<MobileNativeBehaviour>()) {
            instance = found;
            return found;
        }
    }
    engine::Node* node = scene.CreateNode(std::string(kNodeName));
    instance = &node->AddComponent<MobileNativeBehaviour>();
    return instance.Get();
}

const std::string& MobileNativeBehaviour::ReceiverName() const {
    // The object's real name rather than kNodeName, so a component found on a differently named
    // object is still reached.
    return GetNode().Name();
}

void MobileNativeBehaviour::OnClickAlert(const std::string& button) {
    if (button == "1")
        RunSlot(onClickButton1);
    else if (button == "2")
        RunSlot(onClickButton2);
    else if (button == "3")
        RunSlot(onClickButton3);
    else
        engine::Log::Warning(
            "MobileNative::OnClickAlert got \"{}\", not a button number (1, 2 or 3); ignored", button);
}

void MobileNativeBehaviour::OnUpdateFail(const std::string& error) {
    RunSlot(onUpdateFail, error);
}

void MobileNativeBehaviour::OnSavePhoto(const std::string& result) {
    RunSlot(onSavePhoto, result);
}
