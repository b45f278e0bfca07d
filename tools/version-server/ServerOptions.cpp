/*
 * Turns the raw argument list into a ServerOptions. Arguments sorts out the flags first; the
 * numeric ones are then parsed and range-checked, and the file flags become paths that are not
 * opened here. The first problem ends the work with a text in `error` and nullopt, while a flag
 * that was not given leaves the struct's default in place.
 */
#include "tools/version-server/ServerOptions.h"

#include <charconv>

#include "tools/Arguments.h"

namespace {

// The whole text as a number, or nullopt ("8080x" is not a port).
template <typename Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so success alone is not enough:
    // `end` must also reach the end of the text. Empty text and values too large for Number come
    // back as an error code.
    if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::filesystem::path> PathValue(const Arguments& arguments, std::string_view flag) {
    if (auto value = arguments.Value(flag)) return std::filesystem::path(*value);
    return std::nullopt;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
    const Arguments arguments(args,
                              {"--port", "--reply", "--command", "--message", "--status", "--config",
                               "--build", "--store-page", "--picture", "--delay", "--log"},
                              {"--help"});
    if (!arguments.Error().empty()) {
        error = arguments.Error();
        return std::nullopt;
    }
    ServerOptions options;
    // Only recorded: the checks below still run, so --help next to a bad --port yields the port
    // error.
    options.help = arguments.Has("--help");

    if (auto text = arguments.Value("--port")) {
        const auto port = ParseNumber<int>(*text);
        if (!port || *port < 0 || *port > 65535) {
            error = "--port \"" + *text + "\" is not a port number (0 to 65535)";
            return std::nullopt;
        }
        options.port = *port;
    }
    // An absent flag is an empty optional, which equals no text and fails both branches, so the
    // default 200 stays.
    if (auto text = arguments.Value("--status"); text == "none") {
        options.status = std::nullopt;
    } else if (text) {
        const auto status = ParseNumber<int>(*text);
        if (!status || *status < 100 || *status > 999) {
            error = "--status \"" + *text + "\" is neither a three-digit HTTP status nor \"none\"";
            return std::nullopt;
        }
        options.status = status;
    }
    if (auto text = arguments.Value("--delay")) {
        const auto delay = ParseNumber<double>(*text);
        // Written as a negated range because from_chars accepts "nan": every comparison with NaN
        // is false, so `< 0 || > 3600` would let it through.
        if (!delay || !(*delay >= 0 && *delay <= 3600)) {
            error = "--delay \"" + *text + "\" is not a number of seconds (0 to 3600)";
            return std::nullopt;
        }
        options.delaySeconds = *delay;
    }

    options.replyFile = PathValue(arguments, "--reply");
    options.configFile = PathValue(arguments, "--config");
    // Kept as optionals until the conflict check, so that an explicit "--command 0" is told apart
    // from the default "0" and is still refused beside --reply.
    const auto command = arguments.Value("--command");
    const auto message = arguments.Value("--message");
    if (options.replyFile && (command || message || options.configFile)) {
        error =
            "--reply serves its file as it is; it cannot be combined with --command, --message or --config";
        return std::nullopt;
    }
    options.command = command.value_or(options.command);
    options.message = message.value_or(options.message);

    options.buildFile = PathValue(arguments, "--build");
    options.storePageFile = PathValue(arguments, "--store-page");
    options.pictureFile = PathValue(arguments, "--picture");
    options.logFile = PathValue(arguments, "--log");
    return options;
}
