#pragma once
// Log: the game's one log, written to stderr and, once opened, to a file.

#include <filesystem>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class LogCapture;

// Each line reads "HH:MM:SS.mmm L text" (wall-clock time, level letter D/I/W/E). The Log writes whatever
// it is given: each service gates its own debug lines with its own switch, and warnings and errors are
// always written. Safe to call from any thread; lines are never interleaved.
class Log {
public:
    template <class... A>
    static void Debug(fmt::format_string<A...> format, A&&... args) {
        Emit(LogLevel::Debug, format, std::forward<A>(args)...);
    }
    template <class... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        Emit(LogLevel::Info, format, std::forward<A>(args)...);
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> format, A&&... args) {
        Emit(LogLevel::Warning, format, std::forward<A>(args)...);
    }
    template <class... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        Emit(LogLevel::Error, format, std::forward<A>(args)...);
    }

    static void Write(LogLevel level, std::string_view text);

    // Also writes every line to `file`, flushed line by line so a crash loses nothing. A file left by the
    // previous run is kept as "<name>.1" (replacing an older one). Returns false, after logging why,
    // when the file cannot be opened; stderr keeps working either way.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();

    // Lines below this level are dropped everywhere (the command line's choice); Debug by default.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    static char LevelLetter(LogLevel level);

private:
    friend class LogCapture;
    static void Attach(LogCapture& capture);
    static void Detach(LogCapture& capture);

    template <class... A>
    static void Emit(LogLevel level, fmt::format_string<A...> format, A&&... args) {
        if (level >= MinimumLevel()) Write(level, fmt::format(format, std::forward<A>(args)...));
    }
};

}  // namespace engine
