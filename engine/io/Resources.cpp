/*
 * Finds asset files under one root folder and reads them as text. LoadText hands the name to Find,
 * which refuses names that could leave the root and then tries each extension in turn. Root
 * prefers the folder given to SetRoot; otherwise it works out a default once and keeps it until
 * the next SetRoot.
 */
#include "engine/io/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/io/Log.h"

namespace engine {
namespace {

// Order decides: "words" tries words, words.txt, words.csv, then words.json, and the first regular
// file wins.
constexpr std::array<std::string_view, 4> kTextExtensions = {"", ".txt", ".csv", ".json"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::filesystem::path chosenRoot;  // from SetRoot; empty when not set
std::optional<std::filesystem::path> defaultRoot;

// The build links the assets next to the binary; an install puts the binary in <prefix>/bin and the
// assets in <prefix>/share/tallyfern/assets.
std::filesystem::path DefaultRoot() {
    // An empty variable counts as unset. A set one is taken as it is, without checking that the
    // folder exists.
    if (const char* assets = std::getenv("TALLYFERN_ASSETS"); assets && *assets) return assets;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        Log::Error("Cannot find the running executable ({}); looking for assets in ./assets",
                   error.message());
        return "assets";
    }
    const std::filesystem::path folder = executable.parent_path();
    // With the binary in /usr/bin, the second candidate is /usr/bin/../share/tallyfern/assets,
    // shortened to /usr/share/tallyfern/assets for readable messages.
    const std::array<std::filesystem::path, 2> candidates = {
        folder / "assets", (folder / ".." / "share" / "tallyfern" / "assets").lexically_normal()};
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    Log::Error("No assets: neither {} nor {} is a folder; --assets or TALLYFERN_ASSETS names one",
               candidates[0].string(), candidates[1].string());
    // Returned although it is missing, so Root can keep it and the error is not logged again at
    // every lookup.
    return candidates[0];
}

bool IsSafeName(std::string_view name) {
    // System calls end a path at the first NUL, so the file opened would not be the name checked
    // here.
    if (name.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path path(name);
    // Joining an absolute path with operator/ would discard the root.
    if (path.has_root_path()) return false;
    for (const std::filesystem::path& part : path) {
        // Compares whole components: "maps/../x" is refused, "a..b" is allowed.
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    chosenRoot = std::move(root);
    defaultRoot.reset();  // looked up again, so a changed $TALLYFERN_ASSETS is seen
}

std::filesystem::path Resources::Root() {
    if (!chosenRoot.empty()) return chosenRoot;
    if (!defaultRoot) defaultRoot = DefaultRoot();
    return *defaultRoot;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name,
                                                     std::span<const std::string_view> extensions) {
    if (!IsSafeName(name)) {
        Log::Warning("Asset name '{}' refused: it must be a relative path without '..'", name);
        return std::nullopt;
    }
    const std::filesystem::path root = Root();
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = root / name;
        // Adds to the full name, so "list.v2" becomes "list.v2.csv"; replace_extension would lose
        // ".v2".
        candidate += extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const std::optional<std::filesystem::path> file = Find(name, kTextExtensions);
    if (!file) return std::nullopt;
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) {
        Log::Error("Cannot read asset '{}' from {}", name, file->string());
        return std::nullopt;
    }
    std::string text(std::istreambuf_iterator<char>(stream), {});
    // Left in, the mark would become part of the first word or CSV field.
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

}  // namespace engine
