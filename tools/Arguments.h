#pragma once
// Arguments: the "--flag value" and "--switch" options of one tool command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Arguments {
public:
    // `valued` flags take the next argument as their value; `switches` take none. Anything else, or a
    // valued flag at the end, is an error (see Error()).
    Arguments(const std::vector<std::string>& args, std::vector<std::string_view> valued,
              std::vector<std::string_view> switches);

    std::optional<std::string> Value(std::string_view flag) const;
    bool Has(std::string_view flag) const;
    // The first problem with the command line, or empty.
    const std::string& Error() const { return error_; }

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> switches_;
    std::string error_;
};
