#include "services/VersionSetting.h"

#include <algorithm>
#include <cctype>

#include <fmt/core.h>

#include "engine/io/Log.h"

namespace {

constexpr std::string_view kAssetPath = "Settings/VersionSetting";

bool IsHostName(std::string_view host) {
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
}

void ReadHost(const engine::SettingsReader& reader, std::string_view key, std::string& host) {
    reader.Read(key, host);
    if (IsHostName(host)) return;
    engine::Log::Warning("{}: \"{}\" \"{}\" is not a bare host name or address; that launcher has no server",
                         kAssetPath, key, host);
    host.clear();
}

void ReadLauncher(const engine::SettingsReader& reader, LauncherType& launcher) {
    std::string name(LauncherTypeName(launcher));
    reader.Read("launcher", name);
    if (const std::optional<LauncherType> type = LauncherTypeNamed(name)) {
        launcher = *type;
        return;
    }
    engine::Log::Warning(
        "{}: \"launcher\" \"{}\" is none of production, test, dev and local; the default {} is kept",
        kAssetPath, name, LauncherTypeName(launcher));
}

}  // namespace

std::optional<std::string> VersionSetting::ServerURL(LauncherType type) const {
    const std::string* host = nullptr;
    switch (type) {
        case LauncherType::production: host = &productionHost; break;
        case LauncherType::test: host = &testHost; break;
        case LauncherType::dev: host = &devHost; break;
        case LauncherType::local: host = &localHost; break;
    }
    if (!host || host->empty()) return std::nullopt;
    return fmt::format("http://{}:{}/", *host, kServerPort);
}

void VersionSetting::Read(const engine::SettingsReader& reader, VersionSetting& settings) {
    reader.Read("lumenhallID", settings.lumenhallID);
    reader.Read("channel", settings.channel);
    reader.Read("bundleVersion", settings.bundleVersion);
    reader.Read("showLog", settings.showLog);
    ReadLauncher(reader, settings.launcher);
    // All four hosts are read whatever the launcher, because ServerURL can be asked for another
    // type, as VersionBridge::Init does for production.
    ReadHost(reader, "productionHost", settings.productionHost);
    ReadHost(reader, "testHost", settings.testHost);
    ReadHost(reader, "devHost", settings.devHost);
    ReadHost(reader, "localHost", settings.localHost);
}
