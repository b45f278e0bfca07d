#pragma once
// AppInfo: the app's listing in the Android app store, read from the store's web page at most once a day.

#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "services/UpgradeTest.h"

// Static. GetAppInfo reads the store's details page of this app (the package id is
// MobileNative::appBundleID) as a timed routine on the native bridge's object, one read at a time, and
// keeps what the page says (StorePage) in the preference store:
//   "app_storeID"      the package id; "" before a read
//   "app_url"          "market://details?id=<package id>"; ""
//   "app_version"      the newest published version, when the page names one; "0.0"
//   "app_whatsNew"     its release notes, when the page has any; ""
//   "app_update_date"  the local calendar day of the last read that found a version, as the count of
//                      days since 1970-01-01 in lower-case hexadecimal; missing before one. A page
//                      without a version is read again on the next call.
// onAppInfoUpdated is raised when a read ends, whether it worked or not, and at once when the day's read
// has been made already. Main thread only.
class AppInfo {
public:
    static constexpr std::string_view kStoreIDKey = "app_storeID";
    static constexpr std::string_view kUrlKey = "app_url";
    static constexpr std::string_view kVersionKey = "app_version";
    static constexpr std::string_view kWhatsNewKey = "app_whatsNew";
    static constexpr std::string_view kUpdateDateKey = "app_update_date";

    AppInfo() = delete;

    static constexpr std::string_view kStoreSite = "https://play.google.com";
    // Where the store's web pages are read from; tests serve their own.
    static inline std::string storeSite{kStoreSite};
    static inline engine::Event<> onAppInfoUpdated;

    static void GetAppInfo();

    static std::string storeID();
    static std::string url();
    static std::string version();
    static std::string whatsNew();

    // This reader as the upgrade prompt (MobileNative::UpgradeTest) uses it.
    static StoreListing Listing();

    // Tests only: no read running, no listeners, the store's own site.
    static void ResetForTests();
};
