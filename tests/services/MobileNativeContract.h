/*
 * Holds, as plain data, the static Java calls that MobileNativeFixture::OnAndroid passes to its
 * recording interop's Enforce, so a bridge call with another name or other argument types can be
 * told from a declared one.
 */
#pragma once
// The Java class of the native bridge as the game's side may call it: every static method with its
// argument types, in order.

#include <string>
#include <vector>

#include "tests/engine/platform/RecordingAndroidInterop.h"

namespace servicestest {

// Builds a new vector per call, so the caller may move from it. Empty braces declare a method
// without arguments, as for getAppID. Type names are Java's: scheduleLocalNotification takes a
// 32-bit int, a string and a 64-bit long, in that order.
inline std::vector<platformtest::JavaMethod> MobileNativeContract() {
    const std::string bridge = "com.korvalen.mobilenative.MobileNative";
    const std::string s = "String";
    return {
        {bridge, "getAppID", {}},
        {bridge, "getAppVersion", {}},
        {bridge, "getAppBuild", {}},
        {bridge, "getAppName", {}},
        {bridge, "getMetaData", {s}},
        {bridge, "alert", {s, s, s, s, s, s, s}},
        {bridge, "shareText", {s, s}},
        {bridge, "shareImage", {"byte[]", s, s, "boolean"}},
        {bridge, "showApp", {s, s, s}},
        {bridge, "installApp", {s}},
        {bridge, "showLoading", {}},
        {bridge, "hideLoading", {}},
        {bridge, "savePhoto", {"byte[]", s, s}},
        {bridge, "getClipboardText", {}},
        {bridge, "setClipboardText", {s}},
        {bridge, "setClipboardURL", {s}},
        {bridge, "getExternalStorageFileContent", {s}},
        {bridge, "setExternalStorageFileContent", {s, s}},
        {bridge, "startLogcat", {}},
        {bridge, "stopLogcat", {}},
        {bridge, "sendLogcat", {}},
        {bridge, "isLogcatAlive", {}},
        {bridge, "scheduleLocalNotification", {"int", s, "long"}},
        {bridge, "cancelLocalNotification", {"int"}},
        {bridge, "clearLocalNotifications", {}},
    };
}

}  // namespace servicestest
