#pragma once
// MobileNative: the game's doorway to the phone's own services: alerts, the loading indicator, sharing,
// the store page and the installer, photos, the clipboard, a small store on external storage, the
// device log, the app's identity and local notifications.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "services/LocalNotification.h"

// Static. Where the phone's Java layer is there, every operation is a static call on kClassName through
// engine::platform::AndroidInterop, and answers that come later (a pressed alert button, a store page
// that would not open, a saved photo) arrive as messages to MobileNativeBehaviour, whose object's name
// goes along as the receiver.
//
// The desktop (no Java layer) does what it can through engine::platform::SystemServices, answering
// through the same messages, one frame later as the phone would:
//   - alerts are modal message boxes over the window; a headless run shows none: it logs the alert and
//     answers with its last button (the cancelling one, by the order callers give buttons in);
//   - the store page opens in the system's browser in a windowed run (web addresses only);
//   - the clipboard is the system's; the identity comes from the build settings;
//   - the loading indicator, sharing, the installer, the external store, the device log and local
//     notifications do nothing there (a debug line says so); saving a photo answers with an error.
// Main thread only.
class MobileNative {
public:
    static constexpr std::string_view kClassName = "com.korvalen.mobilenative.MobileNative";

    using Action = std::function<void()>;
    using TextAction = std::function<void(const std::string&)>;

    // An address, told apart from plain text so that the phone can put it on the clipboard as a link.
    struct Url {
        std::string text;
    };

    // Writes `text` as a debug line while debugLog is on.
    static inline bool debugLog = false;
    static void print(std::string_view text);

    // The app's identity, asked for once and kept; an empty answer is asked for again on the next use.
    // appVersion gives "0.0" while the answer is empty; appBuild is the version code in decimal.
    static std::string appBundleID();
    static std::string appVersion();
    static std::string appBuild();
    static std::string appName();
    // A value of the app's manifest metadata; "" on the desktop, which has no manifest.
    static std::string GetMetaData(const std::string& key);

    // The text `key` of the "MobileNativeStrings" table in the system's language ("Chinese" for Chinese
    // and Chinese Simplified), from its "English" section when the table has no section for that
    // language. "" when the table or the text is missing; a broken table or entry is logged.
    static std::string GetLocalization(const std::string& key);

    // A native dialog with up to three buttons; an empty label means no such button. The callbacks
    // replace those of any earlier alert and stay until the next one.
    static void Alert(const std::string& title, const std::string& message, const std::string& button1Label,
                      Action button1ClickCallback, const std::string& button2Label = {},
                      Action button2ClickCallback = {}, const std::string& button3Label = {},
                      Action button3ClickCallback = {});

    // Offers the upgrade to newVersion when it is newer than appVersion: see UpgradeTest.h. Empty texts
    // come from the localization table; an empty url from the store listing. True when offered.
    static bool UpgradeTest(std::string title, std::string message, std::string confirmLabel,
                            std::string cancelLabel, std::optional<std::string> newVersion, std::string url,
                            TextAction onUpdateFail);

    static void ShareMessage(const std::string& message);
    // The picture goes as PNG; an empty one is logged and nothing is shared.
    static void ShareImage(const engine::RgbImage& image, const std::string& message);
    // The bytes of a GIF file.
    static void ShareAnimatedGIF(const std::vector<std::uint8_t>& gif, const std::string& message);
    // The whole screen as drawn this frame, shared a frame later. Call it before the frame is drawn (from
    // input or an update), so the capture sees what that frame shows.
    static void ShareScreenshot(const std::string& message);

    // Shows the app's store page (or any web page) at `url`. Only addresses that
    // mobilenative::IsOpenableHere accepts leave the game: any other is refused with a warning and
    // reported to onUpdateFail, as a failure of the Java side is.
    static void ShowApp(const std::string& url);
    // Installs the downloaded package at `path`.
    static void InstallApp(const std::string& path);

    static void ShowLoading();
    static void HideLoading();

    // Saves the picture file to the photo album; onComplete gets the result text (its error, if any).
    static void SavePhoto(const std::vector<std::uint8_t>& image, TextAction onComplete);

    static std::string GetClipboard();
    static void SetClipboard(const std::string& text);
    static void SetClipboard(const Url& url);

    // A small store on external storage, so its entries outlive a reinstall: Android only. Elsewhere
    // nothing is stored and nothing is found.
    static std::optional<std::string> GetPersistentData(const std::string& key);
    static void SetPersistentData(const std::string& key, const std::string& value);

    // Capture of the device log by the Java side, and sending it off.
    static void StartLogcat();
    static void StopLogcat();
    static void SendLogcat();
    static bool IsLogcatAlive();

    // Through LocalNotificationServices.
    static LocalNotification ScheduleLocalNotification(int id, const std::string& message,
                                                       DateTimeExtension::LocalTime time);
    static void CancelLocalNotification(int id);
    static void ClearLocalNotifications();

    // Tests only: forget the identity answers and the localization table.
    static void ResetForTests();

private:
    static void ForgetLocalization();
};
