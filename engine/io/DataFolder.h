#pragma once
// DataFolder(): the folder where the game keeps what it writes (preferences, log, downloads).

#include <filesystem>
#include <optional>

namespace engine {

// Chosen once, in this order: the folder given to SetDataFolder (the --data-dir flag), the environment
// variable TALLYFERN_DATA_DIR, $XDG_DATA_HOME/korvalen/tallyfern, $HOME/.local/share/korvalen/tallyfern.
// The folder is created when first asked for; if that fails the error is logged and a folder under the
// system temp dir is used instead, so the game still runs. Always an absolute path. Main thread only.
std::filesystem::path DataFolder();

// Overrides the choice above from the next call of DataFolder() on; an empty path goes back to it.
void SetDataFolder(std::filesystem::path folder);

// Where the game keeps what it can make again (rasterised sprites, the faces found): the folder
// $XDG_CACHE_HOME/korvalen/tallyfern, or ~/.cache/korvalen/tallyfern; nullopt with neither variable set.
// Not created here.
std::optional<std::filesystem::path> CacheFolder();

}  // namespace engine
