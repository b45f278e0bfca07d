#pragma once
// VersionSetting: how this build introduces itself to the version server, and which server that is; read
// once from assets/Settings/VersionSetting.json.

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/SettingsAsset.h"
#include "services/LauncherType.h"

// The distribution channels the game's own rules name; a store's own name is a channel too.
namespace channels {
inline constexpr std::string_view korvalen = "korvalen";
inline constexpr std::string_view appstore = "appstore";
inline constexpr std::string_view googleplay = "googleplay";
inline constexpr std::string_view test = "test";
}  // namespace channels

// The asset's members carry the field names; "launcher" holds a launcher type's name ("production").
// Each launcher type has its own server host, in the members "productionHost", "testHost", "devHost" and
// "localHost": a bare host name or address, since every version server answers plain HTTP on port
// kServerPort at path "/". An empty host means there is no server for that launcher: ServerURL() is then
// none and the build sends nothing anywhere. The shipped desktop asset names no server for its launcher,
// so a player's machine makes no version request unless a deployment fills the host in. A host with
// anything but letters, digits, '.' and '-' is refused at reading, with a warning, and counts as empty.
struct VersionSetting {
    static constexpr std::string_view kAssetName = "VersionSetting";
    static constexpr int kServerPort = 8080;

    std::string lumenhallID = "5c1e7a93";  // the product's application id at the maker's backend
    std::string channel{channels::korvalen};
    std::string bundleVersion = "0.1";  // the app version the server knows, compared with remote switches
    bool showLog = false;               // write the version check's debug lines
    LauncherType launcher = LauncherType::dev;
    std::string productionHost;
    std::string testHost;
    std::string devHost;
    std::string localHost = "127.0.0.1";  // the device's own loopback address

    // The base URL of the launcher in use, "http://<host>:8080/"; none when its host is empty.
    std::optional<std::string> ServerURL() const { return ServerURL(launcher); }
    std::optional<std::string> ServerURL(LauncherType type) const;

    // The build's settings (engine::Settings keeps them for the life of the process).
    static const VersionSetting& Get() { return engine::Settings<VersionSetting>::Get(); }
    static void Read(const engine::SettingsReader& reader, VersionSetting& settings);
};
