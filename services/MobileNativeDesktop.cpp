/*
 * Stands in for the phone's Java layer, serving alerts, web addresses, the clipboard and the app's
 * identity from SystemServices and the build. Answers that arrive as messages go through
 * PostAnswer, which queues them on the main-thread queue and looks the receiver up by name when
 * the message is delivered, not when it is posted. An alert passes through that queue twice: once
 * to show the box, and once more to deliver the number of the button pressed.
 */
#include "services/MobileNativeDesktop.h"

#include <array>
#include <cstddef>
#include <vector>

#include <fmt/core.h>

#include "engine/io/Http.h"
#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/MainThreadQueue.h"
#include "services/BuildSettings.h"
#include "services/MobileNative.h"
#include "services/MobileNativeJava.h"

namespace mobilenative {
namespace {

using engine::platform::SystemServices;

// A box blocks the frame loop until the player answers it: acceptable for an alert, which waits for the
// player on the phone too.
void ShowAlert(const std::string& title, const std::string& message, const std::array<std::string, 3>& labels,
               const std::string& receiver) {
    engine::platform::MessageBoxContent box{title, message, {}, 0};
    std::vector<int> numbers;  // the alert's button number of each button in the box
    // Skipping empty labels shifts positions, so numbers keeps the way back: labels "Yes", "",
    // "No" give a two-button box and numbers {1, 3}, and pressing its second button answers "3".
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].empty()) continue;
        box.buttons.push_back(labels[i]);
        numbers.push_back(static_cast<int>(i) + 1);
    }
    // Has to come before the escape button is chosen: with an empty list, size() - 1 would wrap
    // round to a huge index. No answer is posted either, so no callback runs.
    if (numbers.empty()) {
        engine::Log::Warning("MobileNative::Alert(\"{}\", \"{}\") has no buttons; nothing is shown", title,
                             message);
        return;
    }
    // Callers give the confirming button first and the cancelling one last: Esc, a box that cannot be
    // shown and a headless run, where nobody could answer, all take the last.
    box.escapeButton = box.buttons.size() - 1;
    std::size_t answer = box.escapeButton;
    SystemServices& system = SystemServices::Current();
    if (!system.Windowed())
        engine::Log::Info("MobileNative::Alert(\"{}\", \"{}\") in a headless run: answered \"{}\"", title,
                          message, box.buttons[answer]);
    else if (const auto pressed = system.ShowMessageBox(box); pressed && *pressed < numbers.size())
        answer = *pressed;
    PostAnswer(receiver, "OnClickAlert", std::to_string(numbers.at(answer)));
}

}  // namespace

bool IsOpenableHere(const std::string& url) {
    return engine::Http::IsOpenableAddress(
        url, java::Available() ? engine::AddressHandlers::WebAndStore : engine::AddressHandlers::Web);
}

void PostAnswer(const std::string& receiver, const std::string& method, const std::string& argument) {
    // The strings are captured by copy, because the caller's own may be gone when the queue runs
    // this. The scene is looked up inside for the same reason: it may have changed since.
    engine::MainThreadQueue::Post([receiver, method, argument] {
        engine::Node* node = engine::Scene::HasCurrent() ? engine::Scene::Current().Find(receiver) : nullptr;
        // A false from SendMessage is logged just like a missing object.
        if (!node || !node->SendMessage(method, argument))
            engine::Log::Warning("MobileNative::the answer {}(\"{}\") found no \"{}\" to take it", method,
                                 argument, receiver);
    });
}

namespace desktop {

std::string BundleID() {
    return BuildSettings::Get().BundleIdentifier;
}

std::string Version() {
    return TALLYFERN_VERSION;
}

std::string Build() {
    return std::to_string(BuildSettings::Get().BundleVersionCode);
}

std::string Name() {
    // Reads the title a default DeviceOptions carries, not that of a running window.
    return engine::DeviceOptions{}.title;
}

void Alert(const std::string& title, const std::string& message, const std::array<std::string, 3>& labels,
           const std::string& receiver) {
    engine::MainThreadQueue::Post([=] { ShowAlert(title, message, labels, receiver); });
}

void ShowApp(const std::string& url, const std::string& receiver) {
    SystemServices& system = SystemServices::Current();
    // A headless run posts no "OnUpdateFail", so an address left unopened here does not count as a
    // failure to the caller.
    if (!system.Windowed()) {
        engine::Log::Info("MobileNative::ShowApp(\"{}\") in a headless run: nothing is opened",
                          engine::Excerpt(url));
        return;
    }
    // An empty text means the address was opened; anything else is the reason it was not, and is
    // passed on to the receiver as it stands.
    const std::string error = system.OpenAddress(url);
    if (error.empty()) return;
    engine::Log::Warning("MobileNative::ShowApp cannot open \"{}\": {}", engine::Excerpt(url), error);
    PostAnswer(receiver, "OnUpdateFail", error);
}

void SavePhoto(const std::string& receiver) {
    // The error still goes out as a message, so a caller waiting for its result gets one.
    PostAnswer(receiver, "OnSavePhoto", "there is no photo album on the desktop; the photo is not saved");
}

std::string GetClipboard() {
    return SystemServices::Current().ClipboardText();
}

void SetClipboard(const std::string& text) {
    SystemServices::Current().SetClipboardText(text);
}

void Unsupported(std::string_view operation) {
    MobileNative::print(
        fmt::format("MobileNative::{}: the desktop has no counterpart; nothing is done", operation));
}

}  // namespace desktop
}  // namespace mobilenative
