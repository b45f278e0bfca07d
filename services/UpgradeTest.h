#pragma once
// The upgrade prompt of MobileNative::UpgradeTest: its version comparison and what it needs of the store
// page reader.
//
// UpgradeTest(title, message, confirmLabel, cancelLabel, newVersion, url, onUpdateFail):
//   1. Without newVersion (nullopt) the store listing is asked to refresh, in the background.
//   2. The version to compare is newVersion unless it is missing or empty, else the listing's; the
//      address is url unless empty, else the listing's.
//   3. Empty texts come from MobileNative::GetLocalization: "UpgradeTitle", "UpgradeMessage" (with {0}
//      for the version to compare), "UpgradeConfirmLabel", "UpgradeCancelLabel".
//   4. When appVersion is lower than the version to compare, onUpdateFail replaces the behaviour's and
//      the alert is shown: confirming shows the store page (MobileNative::ShowApp), cancelling does
//      nothing. A version that does not parse is logged and means no upgrade.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Two to four dot-separated non-negative integers. Versions compare component by component from the
// left, and a missing component is lower than any present one: 1.2 < 1.2.0 < 1.2.0.0 < 1.2.1 < 1.10.
struct AppVersion {
    std::vector<int> components;

    // Nothing, with what is wrong with the text in `error`, for anything else.
    static std::optional<AppVersion> Parse(std::string_view text, std::string& error);

    friend auto operator<=>(const AppVersion&, const AppVersion&) = default;
};

// The store page reader as the prompt uses it: it installs one with UseStoreListing. Until then, or for
// a part it leaves empty, the store was never read: version "0.0" and no address.
struct StoreListing {
    std::function<void()> refresh;         // starts a fresh read in the background
    std::function<std::string()> version;  // the newest published version
    std::function<std::string()> url;      // the app's store page

    static void UseStoreListing(StoreListing listing);
    static const StoreListing& Current();
};
