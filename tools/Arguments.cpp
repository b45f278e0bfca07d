/*
 * Sorts a command's arguments into flag values, switches or one error, and answers lookups from
 * them. Parsing stops at the first error, so callers check Error() before using Value or Has.
 */
#include "tools/Arguments.h"

#include <algorithm>

Arguments::Arguments(const std::vector<std::string>& args, std::vector<std::string_view> valued,
                     std::vector<std::string_view> switches) {
    for (std::size_t i = 0; i < args.size() && error_.empty(); ++i) {
        const std::string& arg = args[i];
        if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
            // `++i` consumes the next argument whatever it looks like: in `--size --pretty`,
            // `--pretty` becomes the value.
            if (i + 1 < args.size())
                values_.emplace_back(arg, args[++i]);
            else
                error_ = arg + " needs a value";
        } else if (std::find(switches.begin(), switches.end(), arg) != switches.end()) {
            switches_.push_back(arg);
        } else {
            error_ = "unknown argument \"" + arg + "\"";
        }
    }
}

std::optional<std::string> Arguments::Value(std::string_view flag) const {
    // Searches from the back, so the last of a repeated flag wins: `--seed 1 --seed 2` gives 2.
    for (auto it = values_.rbegin(); it != values_.rend(); ++it)
        if (it->first == flag) return it->second;
    return std::nullopt;
}

bool Arguments::Has(std::string_view flag) const {
    return std::find(switches_.begin(), switches_.end(), flag) != switches_.end();
}
