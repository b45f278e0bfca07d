/*
 * Renames a database and its companion files to a shared, time-stamped name, as a set.
 * SetDatabaseAside() first has FreeName() pick a target that is free for all three suffixes, then
 * renames file by file and rolls back at the first failure. The result carries either the moves
 * made or an error text.
 */
#include "engine/io/DamagedDatabase.h"

#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/core.h>

namespace engine {
namespace {

// This is also the order of the renames. With the database itself last, a companion that cannot be
// moved stops the work while the main file is still in place.
constexpr std::array<std::string_view, 3> kSuffixes = {"-wal", "-shm", ""};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Looks at the link itself, not its target, so a dangling symlink still counts as a taken name.
bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

std::filesystem::path FreeName(const std::filesystem::path& database,
                               std::chrono::system_clock::time_point when) {
    const std::tm local = fmt::localtime(std::chrono::system_clock::to_time_t(when));
    const std::string stem = fmt::format("{}.damaged-{:%Y%m%d-%H%M%S}", database.string(), local);
    for (int counter = 1;; ++counter) {
        std::filesystem::path candidate = counter == 1 ? stem : fmt::format("{}-{}", stem, counter);
        bool taken = false;
        // One taken name rules out the candidate: a leftover "-wal" alone sends the whole set on
        // to "-2". On POSIX, rename would silently replace an existing file.
        for (std::string_view suffix : kSuffixes) taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

}  // namespace

std::string SetAsideResult::Describe() const {
    std::string text;
    for (const auto& [from, to] : moves) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{} -> {}", from.string(), to.string());
    }
    return text;
}

SetAsideResult SetDatabaseAside(const std::filesystem::path& database,
                                std::chrono::system_clock::time_point when) {
    const std::filesystem::path target = FreeName(database, when);
    SetAsideResult result;
    for (std::string_view suffix : kSuffixes) {
        const std::filesystem::path from = WithSuffix(database, suffix);
        // Missing files are skipped, so if none of the three exists, both the moves and the error
        // stay empty.
        if (!Exists(from)) continue;
        const std::filesystem::path to = WithSuffix(target, suffix);
        std::error_code error;
        std::filesystem::rename(from, to, error);
        if (!error) {
            result.moves.emplace_back(from, to);
            continue;
        }
        result.error = fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), error.message());
        // Undoes the newest move first. The error text is already built, so reusing the error code
        // loses nothing; a file that cannot be moved back is named in the text with its current
        // place.
        for (auto move = result.moves.rbegin(); move != result.moves.rend(); ++move) {
            std::filesystem::rename(move->second, move->first, error);
            if (error)
                result.error += fmt::format("; {} stays at {}", move->first.string(), move->second.string());
        }
        result.moves.clear();
        break;
    }
    return result;
}

}  // namespace engine
