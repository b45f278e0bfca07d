#pragma once
// The native bridge's stand-ins where there is no Java layer (the desktop). Inside services only.

#include <array>
#include <string>
#include <string_view>

namespace mobilenative::desktop {

// The app's identity from the build: the package id and version code of the build settings, the
// project's version, and the window's title, which is the app's label on the desktop.
std::string BundleID();
std::string Version();
std::string Build();
std::string Name();

// Next frame, as a phone's dialog would answer: a modal box in a windowed run, or in a headless one the
// alert logged and answered with its last button. The answer goes to `receiver` as "OnClickAlert".
void Alert(const std::string& title, const std::string& message, const std::array<std::string, 3>& labels,
           const std::string& receiver);
// Opens an address IsOpenableHere accepts with the system in a windowed run; a headless run logs it and
// opens nothing. A failure goes to `receiver` as "OnUpdateFail".
void ShowApp(const std::string& url, const std::string& receiver);

// Answers `receiver` with "OnSavePhoto" and an error: the desktop has no photo album.
void SavePhoto(const std::string& receiver);

std::string GetClipboard();
void SetClipboard(const std::string& text);

// The debug line for an operation the desktop has no counterpart for.
void Unsupported(std::string_view operation);

}  // namespace mobilenative::desktop

namespace mobilenative {

// Whether `url` may leave the game on this platform: a web address everywhere, a store's (market://) only
// with the phone's Java layer, where a store app can take it. Every address the game opens passes here.
bool IsOpenableHere(const std::string& url);

// Delivers `method` with `argument` to the scene object named `receiver` at the start of the next frame,
// the way the Java side's answers arrive; a receiver gone by then is logged.
void PostAnswer(const std::string& receiver, const std::string& method, const std::string& argument);

}  // namespace mobilenative
