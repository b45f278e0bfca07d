/*
 * Saves a screenshot as a PNG in the user's pictures folder. The folder comes from the desktop's
 * own setting, then the environment, then a default below the home folder. The file is named by
 * local time and numbered if that name is taken. A failure to save gives an empty result, not a
 * path.
 */
#include "overlays/dialogs/DesktopShare.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/io/Log.h"
#include "engine/platform/AndroidInterop.h"

namespace {

std::string Environment(const char* name) {
    // getenv gives null for an unset name, from which a std::string must not be built; unset and
    // empty thus look the same to callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first line xdg-user-dir prints; empty when it is missing or prints nothing.
std::string AskXdgUserDir() {
    // popen starts a shell, so a missing tool usually shows as no output, not as a null pipe; the
    // shell's complaint is discarded.
    FILE* pipe = popen("xdg-user-dir PICTURES 2> /dev/null", "r");
    if (!pipe) return {};
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    if (!read) return {};
    std::string folder(line);
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    return folder;
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:%Y%m%d-%H%M%S}", local);
}

}  // namespace

namespace DesktopShare {

bool ChatAppAvailable() {
    return engine::platform::AndroidInterop::Current().Available();
}

std::filesystem::path PicturesFolder() {
    const std::filesystem::path home = Environment("HOME");
    const std::string named = AskXdgUserDir();
    // xdg-user-dir answers with the home folder when no pictures folder is configured, so that
    // answer is passed over. The second comparison covers a HOME with a trailing slash: "/home/u"
    // against "/home/u/".
    if (!named.empty() && std::filesystem::path(named) != home && named + "/" != home.string()) return named;
    if (const std::string set = Environment("XDG_PICTURES_DIR"); !set.empty()) return set;
    return home / "Pictures";
}

std::optional<std::filesystem::path> SavePicture(const engine::RgbImage& picture) {
    if (picture.Empty()) {
        engine::Log::Warning("DesktopShare: no picture was taken; nothing is saved");
        return std::nullopt;
    }
    const std::filesystem::path folder = PicturesFolder();
    // With an error code the call reports failure without throwing; a folder that already exists
    // is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("DesktopShare: cannot make the pictures folder {}: {}", folder.string(),
                           error.message());
        return std::nullopt;
    }
    const std::string stem = "tallyfern-" + Stamp();
    std::filesystem::path file = folder / (stem + ".png");
    // The stamp is only exact to the second. If the plain name and "-2" are both taken, the loop
    // ends at "-3".
    for (int copy = 2; std::filesystem::exists(file); ++copy)
        file = folder / fmt::format("{}-{}.png", stem, copy);
    if (!picture.SavePng(file.string())) return std::nullopt;  // logged by the encoder
    engine::Log::Info("DesktopShare: screenshot saved to {}", file.string());
    return file;
}

}  // namespace DesktopShare
