/*
 * Gives the harnesses their argument splitting and a scratch asset folder. Setup points the
 * resource root at the folder that WriteAsset fills; both share one instance, made on first use.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>

#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"

namespace fuzz {
namespace {

engine::TemporaryFolder& Assets() {
    static engine::TemporaryFolder folder;
    return folder;
}

}  // namespace

std::vector<std::string> Arguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        // Empty pieces are kept: empty text gives one empty argument, and a trailing NUL adds an
        // empty one.
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void Setup() {
    engine::InstallPrefs(engine::PreferenceStore::InMemory());
    engine::Resources::SetRoot(Assets().Path());
}

void WriteAsset(std::string_view relative, std::string_view text) {
    Assets().WriteFile(relative, text);
}

}  // namespace fuzz
