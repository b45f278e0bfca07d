/*
 * Decides whether the app is older than an offered version and, if so, shows the upgrade alert.
 * UpgradeTest takes the version and address from its arguments or from the one process-wide
 * StoreListing, then has both versions parsed into AppVersion and compared. A parse failure
 * travels back as text in an error parameter and ends as a warning and no prompt. The listing
 * supplies nothing until UseStoreListing has run.
 */
#include "services/UpgradeTest.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "services/MobileNative.h"
#include "services/MobileNativeBehaviour.h"

namespace {

constexpr std::size_t kFewestComponents = 2, kMostComponents = 4;

// A function-local static is built on first use, so a listing can be installed even during another
// file's static initialization.
StoreListing& InstalledListing() {
    static StoreListing listing;
    return listing;
}

// The version of the app, then the offered one; a text that does not parse means no upgrade.
bool IsOlder(const std::string& appVersion, const std::string& offered) {
    std::string error;
    const std::optional<AppVersion> app = AppVersion::Parse(appVersion, error);
    if (!app) error = "the app's version " + error;
    // The offered text is parsed only after the app's own succeeds, so error keeps the first
    // failure.
    const std::optional<AppVersion> other = app ? AppVersion::Parse(offered, error) : std::nullopt;
    if (app && !other) error = "the offered version " + error;
    if (!other) {
        engine::Log::Warning("MobileNative::Errpr parsing app version: {}", error);
        return false;
    }
    return *app < *other;
}

// The table's message with the version put in; a text that is no format is shown as it stands.
std::string UpgradeMessage(const std::string& version) {
    const std::string format = MobileNative::GetLocalization("UpgradeMessage");
    try {
        // A broken format such as "{" throws here, while one without a placeholder just leaves the
        // version out.
        return fmt::format(fmt::runtime(format), version);
    } catch (const fmt::format_error& error) {
        engine::Log::Warning(
            "MobileNative::the text \"UpgradeMessage\" \"{}\" is no format for the version ({})", format,
            error.what());
        return format;
    }
}

}  // namespace

std::optional<AppVersion> AppVersion::Parse(std::string_view text, std::string& error) {
    AppVersion version;
    for (std::size_t start = 0;;) {
        // With no dot left, min turns npos into the text's size, which marks the last part. "1."
        // therefore ends in an empty part and is refused.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        int value = 0;
        // The digit check comes first because from_chars would accept a minus sign and read "3b"
        // as 3. What is left for it to refuse is a number too large for int.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos ||
            std::from_chars(part.data(), part.data() + part.size(), value).ec != std::errc()) {
            error = fmt::format("\"{}\": \"{}\" is not a number from 0 to {}", text, part,
                                std::numeric_limits<int>::max());
            return std::nullopt;
        }
        version.components.push_back(value);
        if (dot == text.size()) break;
        start = dot + 1;
    }
    if (version.components.size() < kFewestComponents || version.components.size() > kMostComponents) {
        error = fmt::format("\"{}\" has {} components, not {} to {}", text, version.components.size(),
                            kFewestComponents, kMostComponents);
        return std::nullopt;
    }
    return version;
}

void StoreListing::UseStoreListing(StoreListing listing) {
    InstalledListing() = std::move(listing);
}

const StoreListing& StoreListing::Current() {
    return InstalledListing();
}

bool MobileNative::UpgradeTest(std::string title, std::string message, std::string confirmLabel,
                               std::string cancelLabel, std::optional<std::string> newVersion,
                               std::string url, TextAction onUpdateFail) {
    const StoreListing& store = StoreListing::Current();
    // An empty newVersion also falls back to the listing, but without a refresh. The refresh is
    // not waited for, so the version read next may still come from an earlier read.
    if (!newVersion && store.refresh) store.refresh();
    const std::string version =
        newVersion && !newVersion->empty() ? *newVersion : (store.version ? store.version() : "0.0");
    const std::string address = !url.empty() ? url : (store.url ? store.url() : "");

    if (title.empty()) title = GetLocalization("UpgradeTitle");
    if (message.empty()) message = UpgradeMessage(version);
    if (confirmLabel.empty()) confirmLabel = GetLocalization("UpgradeConfirmLabel");
    if (cancelLabel.empty()) cancelLabel = GetLocalization("UpgradeCancelLabel");

    const std::string current = appVersion();
    const bool needUpgrade = IsOlder(current, version);
    print(fmt::format("MobileNative::UpgradeTest(appVersion:{} newVersion:{} needUpgrade:{})", current,
                      version, needUpgrade ? "True" : "False"));
    if (!needUpgrade) return false;

    MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance();
    if (!behaviour) return false;
    // Set only when the alert follows, so a call that returns false leaves the earlier callback in
    // place.
    behaviour->onUpdateFail = std::move(onUpdateFail);
    // The address is captured by value because confirming can happen after this call has returned.
    Alert(title, message, confirmLabel, [address] { ShowApp(address); }, cancelLabel, {});
    return true;
}
