#pragma once
// Resources: finds and reads the game's assets under one root folder.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Assets are named by their path under the root, with '/' between folders and usually without an
// extension ("Config/level"). Names that are absolute or contain a ".." component are refused with a
// warning, so no asset name reaches outside the root. Main thread only.
class Resources {
public:
    // An empty root goes back to the default, the first of: $TALLYFERN_ASSETS; the folder "assets" next
    // to the running executable (the build tree); "../share/tallyfern/assets" from the executable's
    // folder (an install). When neither folder exists, the error is logged and the first is used.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    // The first regular file "<root>/<name><extension>", trying the extensions in the order given.
    // nullopt, without a log line, when there is none: callers decide whether that is an error.
    static std::optional<std::filesystem::path> Find(std::string_view name,
                                                     std::span<const std::string_view> extensions);

    // A text asset's content, found as by Find with the extensions "" (the name as given), ".txt",
    // ".csv" and ".json", in that order; a leading UTF-8 byte-order mark is dropped. nullopt when the
    // asset is missing (no log line), or cannot be read (logged).
    static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace engine
