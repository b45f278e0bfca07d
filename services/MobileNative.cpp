/*
 * Routes native operations by asking java::Available() at each call: either a Java method named by
 * a string is called, or a desktop counterpart runs, which for many operations only reports that
 * there is none. Answers that come later, such as a dialog's button or a saved photo, are
 * addressed to the MobileNativeBehaviour instance by its receiver name, so the caller's callbacks
 * are stored there before the request goes out. The app's id, version, build and name are kept in
 * one static record once a non-empty answer has come.
 */
#include "services/MobileNative.h"

#include <memory>
#include <utility>

#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Sequence.h"
#include "services/MobileNativeBehaviour.h"
#include "services/MobileNativeDesktop.h"
#include "services/MobileNativeJava.h"

namespace java = mobilenative::java;
namespace desktop = mobilenative::desktop;

namespace {

// An empty field means no answer so far; the fields are filled independently, each by its own
// getter.
struct Identity {
    std::string bundleID, version, build, name;
};

Identity& KeptIdentity() {
    static Identity identity;
    return identity;
}

// The slot's answer, asked for while it is empty.
std::string Kept(std::string& slot, std::string_view javaMethod, std::string (*onDesktop)()) {
    // A missing or empty Java answer leaves the slot empty, so the next call asks again rather
    // than keeping the failure.
    if (slot.empty())
        slot = java::Available() ? java::CallForString(javaMethod, {}).value_or("") : onDesktop();
    return slot;
}

// An operation the desktop has no counterpart for.
void CallOnAndroidOnly(std::string_view operation, std::string_view method,
                       const engine::platform::JavaArgs& args) {
    // The caller has built the arguments before this check, so they are made on the desktop as
    // well and then go unused.
    if (java::Available())
        java::Call(method, args);
    else
        desktop::Unsupported(operation);
}

// The frame is read as it is presented, and shared once that frame is over.
engine::Sequence Screenshot(std::string message) {
    // The capture callback and this sequence share ownership of the picture, so it stays alive
    // whichever of them finishes last. The message is taken by value for a like reason: the
    // sequence outlives the call that started it.
    const auto picture = std::make_shared<engine::RgbImage>();
    if (engine::RenderDevice* device = engine::RenderDevice::Current())
        device->CaptureAtPresent(std::nullopt,
                                 [picture](engine::RgbImage image) { *picture = std::move(image); });
    co_await engine::EndOfFrame{};
    co_await engine::NextFrame{};
    // Without a render device no capture was requested, so the picture is still empty here, just
    // as when a capture delivered nothing.
    if (picture->Empty()) {
        engine::Log::Warning("MobileNative::ShareScreenshot: no frame was captured; nothing is shared");
        co_return;
    }
    MobileNative::ShareImage(*picture, message);
}

}  // namespace

void MobileNative::print(std::string_view text) {
    if (debugLog) engine::Log::Debug("{}", text);
}

std::string MobileNative::appBundleID() {
    return Kept(KeptIdentity().bundleID, "getAppID", desktop::BundleID);
}

std::string MobileNative::appVersion() {
    const std::string version = Kept(KeptIdentity().version, "getAppVersion", desktop::Version);
    return version.empty() ? "0.0" : version;
}

// Kept does not fit here because Java gives the build as an integer. A code of 0 becomes the text
// "0", which is not empty and so is kept; no answer leaves the slot empty and is asked for again.
std::string MobileNative::appBuild() {
    std::string& build = KeptIdentity().build;
    if (!build.empty()) return build;
    if (!java::Available())
        build = desktop::Build();
    else if (const auto code = java::CallForInt("getAppBuild", {}))
        build = std::to_string(*code);
    return build;
}

std::string MobileNative::appName() {
    return Kept(KeptIdentity().name, "getAppName", desktop::Name);
}

std::string MobileNative::GetMetaData(const std::string& key) {
    if (java::Available()) return java::CallForString("getMetaData", {key}).value_or("");
    desktop::Unsupported("GetMetaData(" + key + ")");
    return {};
}

// The three callbacks belong to the latest alert: a second call replaces those of the first, even
// if its dialog is still open. Without a behaviour instance nothing is shown and the callbacks are
// dropped uncalled.
void MobileNative::Alert(const std::string& title, const std::string& message,
                         const std::string& button1Label, Action button1ClickCallback,
                         const std::string& button2Label, Action button2ClickCallback,
                         const std::string& button3Label, Action button3ClickCallback) {
    print("MobileNative::Alert(" + title + ", " + message + ")");
    MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance();
    if (!behaviour) return;
    behaviour->onClickButton1 = std::move(button1ClickCallback);
    behaviour->onClickButton2 = std::move(button2ClickCallback);
    behaviour->onClickButton3 = std::move(button3ClickCallback);
    // The native side gets a name, not a pointer, and sends the pressed button back to
    // OnClickAlert on the object of that name.
    const std::string receiver = behaviour->ReceiverName();
    if (java::Available())
        java::Call("alert",
                   {title, message, button1Label, button2Label, button3Label, receiver, "OnClickAlert"});
    else
        desktop::Alert(title, message, {button1Label, button2Label, button3Label}, receiver);
}

void MobileNative::ShareMessage(const std::string& message) {
    CallOnAndroidOnly("ShareMessage", "shareText", {"", message});
}

void MobileNative::ShareImage(const engine::RgbImage& image, const std::string& message) {
    if (image.Empty()) {
        engine::Log::Warning("MobileNative::ShareImage: an empty picture is not shared");
        return;
    }
    // Tested before the encoding, so the desktop does not spend time on a PNG that nobody takes.
    if (!java::Available()) {
        desktop::Unsupported("ShareImage");
        return;
    }
    // The Java method takes encoded bytes, not raw pixels. Its last argument is false for this
    // still picture and true when ShareAnimatedGIF calls the same method.
    std::vector<std::uint8_t> png = image.EncodePng();
    if (!png.empty())
        java::Call("shareImage", {std::move(png), "", message, false});  // else logged by the encoder
}

void MobileNative::ShareAnimatedGIF(const std::vector<std::uint8_t>& gif, const std::string& message) {
    if (gif.empty()) {
        engine::Log::Warning("MobileNative::ShareAnimatedGIF: an empty GIF is not shared");
        return;
    }
    // The bytes go out as they came, with no check beyond not being empty.
    if (java::Available())
        java::Call("shareImage", {gif, "", message, true});
    else
        desktop::Unsupported("ShareAnimatedGIF");
}

void MobileNative::ShareScreenshot(const std::string& message) {
    if (!java::Available()) {
        desktop::Unsupported("ShareScreenshot");
        return;
    }
    // Returns before the picture exists: the sequence runs on the behaviour over the following
    // frames and ends in ShareImage.
    if (MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance())
        behaviour->StartSequence(Screenshot(message));
}

void MobileNative::ShowApp(const std::string& url) {
    MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance();
    if (!behaviour) return;
    const std::string receiver = behaviour->ReceiverName();
    // The address is tested ahead of both branches, so neither Java nor the desktop is handed one
    // that fails. The refusal is posted to OnUpdateFail, the same method Java is told to report
    // to, so a listener has one place to handle failure.
    if (!mobilenative::IsOpenableHere(url)) {
        const std::string error = "\"" + engine::Excerpt(url) + "\" is not an address the game opens here";
        engine::Log::Warning("MobileNative::ShowApp refused: {}", error);
        mobilenative::PostAnswer(receiver, "OnUpdateFail", error);
        return;
    }
    if (java::Available())
        java::Call("showApp", {url, receiver, "OnUpdateFail"});
    else
        desktop::ShowApp(url, receiver);
}

void MobileNative::InstallApp(const std::string& path) {
    CallOnAndroidOnly("InstallApp(" + path + ")", "installApp", {path});
}

void MobileNative::ShowLoading() {
    CallOnAndroidOnly("ShowLoading", "showLoading", {});
}

void MobileNative::HideLoading() {
    CallOnAndroidOnly("HideLoading", "hideLoading", {});
}

// One slot holds the callback, so a second save started before the first has answered takes its
// place. Without a behaviour instance onComplete is not called at all.
void MobileNative::SavePhoto(const std::vector<std::uint8_t>& image, TextAction onComplete) {
    MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance();
    if (!behaviour) return;
    behaviour->onSavePhoto = std::move(onComplete);
    if (java::Available())
        java::Call("savePhoto", {image, behaviour->ReceiverName(), "OnSavePhoto"});
    else
        desktop::SavePhoto(behaviour->ReceiverName());
}

// A Java call that gives no answer reads as an empty clipboard; the caller cannot tell the two
// apart.
std::string MobileNative::GetClipboard() {
    return java::Available() ? java::CallForString("getClipboardText", {}).value_or("")
                             : desktop::GetClipboard();
}

void MobileNative::SetClipboard(const std::string& text) {
    if (java::Available())
        java::Call("setClipboardText", {text});
    else
        desktop::SetClipboard(text);
}

// Java has a separate method for addresses; on the desktop an address is put there as ordinary
// text.
void MobileNative::SetClipboard(const Url& url) {
    if (java::Available())
        java::Call("setClipboardURL", {url.text});
    else
        desktop::SetClipboard(url.text);
}

// Unlike GetMetaData, this passes a missing answer on as nullopt, so the caller can tell it from
// an empty text.
std::optional<std::string> MobileNative::GetPersistentData(const std::string& key) {
    if (java::Available()) return java::CallForString("getExternalStorageFileContent", {key});
    desktop::Unsupported("GetPersistentData(" + key + ")");
    return std::nullopt;
}

void MobileNative::SetPersistentData(const std::string& key, const std::string& value) {
    // The Java method takes the value first and the key second, the reverse of this function's
    // parameters; both are strings, so a swap would still compile.
    CallOnAndroidOnly("SetPersistentData(" + key + ")", "setExternalStorageFileContent", {value, key});
}

void MobileNative::StartLogcat() {
    CallOnAndroidOnly("StartLogcat", "startLogcat", {});
}

void MobileNative::StopLogcat() {
    CallOnAndroidOnly("StopLogcat", "stopLogcat", {});
}

void MobileNative::SendLogcat() {
    CallOnAndroidOnly("SendLogcat", "sendLogcat", {});
}

bool MobileNative::IsLogcatAlive() {
    // No answer counts as not running.
    if (java::Available()) return java::CallForBool("isLogcatAlive", {}).value_or(false);
    desktop::Unsupported("IsLogcatAlive");
    return false;
}

LocalNotification MobileNative::ScheduleLocalNotification(int id, const std::string& message,
                                                          DateTimeExtension::LocalTime time) {
    // The caller gets its own copy; its Cancel works by id, so the copy need not be kept for
    // cancelling later.
    LocalNotification notification(id, message, time);
    LocalNotificationServices::ScheduleLocalNotification(notification);
    return notification;
}

void MobileNative::CancelLocalNotification(int id) {
    LocalNotificationServices::CancelLocalNotification(id);
}

void MobileNative::ClearLocalNotifications() {
    LocalNotificationServices::ClearLocalNotifications();
}

void MobileNative::ResetForTests() {
    // Emptying the fields is enough to make each getter ask again.
    KeptIdentity() = {};
    ForgetLocalization();
}
