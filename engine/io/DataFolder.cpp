/*
 * Works out where the game writes its files and remembers the answer. DataFolder() calls Resolve()
 * once, which takes the first candidate from PreferredFolder(), creates it, and turns to
 * FallbackFolder() when there is no candidate or it cannot be created. SetDataFolder() drops the
 * remembered answer, so the next call chooses again. CacheFolder() stands apart: it reads the
 * environment on each call and ignores SetDataFolder().
 */
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/core.h>
#include <unistd.h>

#include "engine/io/Log.h"

namespace engine {
namespace {

// The organisation and application names, laid out as SDL_GetPrefPath does on Linux.
const std::filesystem::path kAppFolder = std::filesystem::path("korvalen") / "tallyfern";

std::filesystem::path chosenFolder;  // from SetDataFolder; empty when not set
// Empty until the first DataFolder() call; once set, later changes to the environment have no
// effect until SetDataFolder() clears it.
std::optional<std::filesystem::path> resolvedFolder;

std::optional<std::filesystem::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the search moves on to the next
    // candidate.
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> PreferredFolder() {
    if (!chosenFolder.empty()) return chosenFolder;
    if (auto folder = Environment("TALLYFERN_DATA_DIR")) return folder;
    // Relative values of XDG_DATA_HOME are invalid by the XDG convention and ignored.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / kAppFolder;
    if (auto home = Environment("HOME")) return *home / ".local" / "share" / kAppFolder;
    return std::nullopt;
}

// Per user, so two accounts on one machine never share (or fight over) the fallback.
std::filesystem::path FallbackFolder() {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    // User id 1000 with /tmp as the temp folder gives /tmp/tallyfern-1000.
    return temp / ("tallyfern-" + std::to_string(getuid()));
}

bool CreateFolder(const std::filesystem::path& folder, std::string& message) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The result of create_directories() is no use here, as it is false for a folder that already
    // exists; asking is_directory() accepts both a new and an existing one.
    if (!error && std::filesystem::is_directory(folder, error)) return true;
    message = error ? error.message() : "a file of that name is in the way";
    return false;
}

std::filesystem::path Resolve() {
    std::string problem;
    if (const std::optional<std::filesystem::path> preferred = PreferredFolder()) {
        std::error_code error;
        // A relative choice is fixed against the working directory of this moment, so a later
        // change of directory does not move the data.
        std::filesystem::path folder = std::filesystem::absolute(*preferred, error);
        if (error) folder = *preferred;
        std::string message;
        if (CreateFolder(folder, message)) return folder;
        problem = fmt::format("Cannot create the data folder {}: {}", folder.string(), message);
    } else {
        problem = "No data folder: neither XDG_DATA_HOME nor HOME is set";
    }

    const std::filesystem::path fallback = FallbackFolder();
    std::string message;
    if (CreateFolder(fallback, message)) {
        Log::Error("{}; using {} for this run", problem, fallback.string());
    } else {
        Log::Error("{}; the fallback {} failed too: {}", problem, fallback.string(), message);
    }
    // Returned even when it could not be created; callers then find out when their own writes
    // fail.
    return fallback;
}

}  // namespace

std::filesystem::path DataFolder() {
    if (!resolvedFolder) resolvedFolder = Resolve();
    return *resolvedFolder;
}

void SetDataFolder(std::filesystem::path folder) {
    chosenFolder = std::move(folder);
    resolvedFolder.reset();
}

std::optional<std::filesystem::path> CacheFolder() {
    // Relative values of XDG_CACHE_HOME are invalid by the XDG convention and ignored.
    if (auto xdg = Environment("XDG_CACHE_HOME"); xdg && xdg->is_absolute()) return *xdg / kAppFolder;
    if (auto home = Environment("HOME")) return *home / ".cache" / kAppFolder;
    return std::nullopt;
}

}  // namespace engine
