#pragma once
// Numbers in table cells: the strict readers the table loader and the list converter share.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Data {

// Thrown for a cell, or an element of a list cell, that does not hold the number its column declares.
// The table loader catches it and logs where it was.
class MalformedCell : public std::runtime_error {
public:
    MalformedCell(std::string_view text, std::string_view expected);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A decimal integer with an optional sign; blanks (spaces, tabs) around it are allowed.
std::int32_t ParseIntCell(std::string_view text);
// A finite decimal number with a point as the decimal separator and an optional sign; blanks allowed.
float ParseFloatCell(std::string_view text);

}  // namespace Data
