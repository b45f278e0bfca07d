/*
 * Reads the app's store page over HTTP and keeps what it finds in the preference store, from which
 * the getters answer. GetAppInfo decides whether a read is due by comparing the stored day with
 * today, then starts ReadStorePage as a sequence on the native bridge's object. The sequence waits
 * for the answer, stores the result through Keep and raises onAppInfoUpdated. Running holds the
 * one read in progress, so calls made meanwhile do not start a second.
 */
#include "services/AppInfo.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/io/Http.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/UrlEncode.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/time/Sequence.h"
#include "services/MobileNative.h"
#include "services/MobileNativeBehaviour.h"
#include "services/StorePage.h"

namespace {

using Day = std::int64_t;  // days since 1970-01-01

// The read running, by the object it runs on, which may be destroyed before it ends.
struct RunningRead {
    engine::Ref<MobileNativeBehaviour> on;
    engine::SequenceId id = 0;
};

RunningRead& Running() {
    static RunningRead read;
    return read;
}

// Both tests are needed: the object may have been destroyed with its sequence unfinished, and such
// a read must not block the next one.
bool IsReading() {
    const RunningRead& read = Running();
    return read.on && read.on->GetScene().GetSequencer().IsRunning(read.id);
}

// Takes the local calendar date and counts its days as if it were a UTC date, so the number
// changes at local midnight. The local date 1970-01-02 gives 1. The C fields count years from 1900
// and months from 0.
Day Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::sys_days(date).time_since_epoch().count();
}

// None when the key is missing or holds anything but hexadecimal digits: the earliest day, that is.
std::optional<Day> LastReadDay() {
    const std::string text = engine::Prefs().GetString(AppInfo::kUpdateDateKey);
    Day day = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, day, 16);
    // Parsing stops at the first character that is no digit, so the end must be reached too:
    // "4e20" gives 20000, while "4e20x" gives none.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return day;
}

// What went wrong with a finished request; empty when the page came.
std::string FailureOf(const engine::HttpRequest& request, const std::string& address) {
    if (!request.Error().empty()) return request.Error();
    // Integer division keeps the hundreds: 204 gives 2 and passes, 404 gives 4 and is reported.
    if (request.Status() / 100 != 2)
        return fmt::format("{} answered HTTP status {}", address, request.Status());
    return {};
}

void Keep(const std::string& packageID, const StorePage& page) {
    engine::PreferenceStore& prefs = engine::Prefs();
    prefs.SetString(AppInfo::kStoreIDKey, packageID);
    prefs.SetString(AppInfo::kUrlKey, "market://details?id=" + engine::UrlEncode(packageID));
    if (!page.whatsNew.empty()) prefs.SetString(AppInfo::kWhatsNewKey, page.whatsNew);
    // Leaving before the date is written keeps the old day and version, so the next call reads the
    // page again.
    if (page.version.empty()) return;
    prefs.SetString(AppInfo::kVersionKey, page.version);
    prefs.SetString(AppInfo::kUpdateDateKey, fmt::format("{:x}", Today()));
}

// The package id is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the first wait.
engine::Sequence ReadStorePage(std::string packageID) {
    const std::string address =
        fmt::format("{}/store/apps/details?id={}", AppInfo::storeSite, engine::UrlEncode(packageID));
    const std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(address);
    // A named wait: GCC 12 destroys a lambda made inside a co_await expression twice.
    engine::WaitUntil answered([request] { return request->IsDone(); });
    co_await answered;
    if (const std::string failure = FailureOf(*request, address); !failure.empty())
        engine::Log::Warning("AppInfo :: Error fetching app info: {}", failure);
    else
        Keep(packageID, StorePage::Read(request->Text()));
    // Cleared before the event, so that listeners already find no read running.
    Running() = {};
    AppInfo::onAppInfoUpdated();
}

}  // namespace

void AppInfo::GetAppInfo() {
    const std::optional<Day> lastRead = LastReadDay();
    // A stored day later than today counts as read as well: after the clock is set back from day
    // 20000 to 19999, no request is made.
    if (lastRead && *lastRead >= Today()) {
        onAppInfoUpdated();
        return;
    }
    // No event is raised here; the read in progress raises it when it ends.
    if (IsReading()) return;
    MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance();
    if (!behaviour) return;  // logged: there is no scene
    Running() = {behaviour, behaviour->StartSequence(ReadStorePage(MobileNative::appBundleID()))};
}

std::string AppInfo::storeID() {
    return engine::Prefs().GetString(kStoreIDKey);
}

std::string AppInfo::url() {
    return engine::Prefs().GetString(kUrlKey);
}

std::string AppInfo::version() {
    return engine::Prefs().GetString(kVersionKey, "0.0");
}

std::string AppInfo::whatsNew() {
    return engine::Prefs().GetString(kWhatsNewKey);
}

StoreListing AppInfo::Listing() {
    // Passes the functions themselves, not their results, so version and url are looked up when
    // they are called.
    return {GetAppInfo, version, url};
}

// The stored preferences are left alone, so a day kept by an earlier test still holds back a new
// read.
void AppInfo::ResetForTests() {
    Running() = {};
    onAppInfoUpdated.Clear();
    storeSite = kStoreSite;
}
