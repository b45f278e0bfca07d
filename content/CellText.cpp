/*
 * Reads numbers strictly: the text is trimmed, a plus sign dropped, and from_chars must then use
 * up what is left, or MalformedCell is thrown with the cell's original text.
 */
#include "content/CellText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/core.h>

namespace Data {
namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// from_chars takes a minus sign but no plus sign; "+-1" stays malformed.
std::string_view WithoutPlus(std::string_view number) {
    // A lone "+" is kept and then fails in from_chars, as does the second plus of "++1".
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
    return number;
}

template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
    const std::string_view number = WithoutPlus(Trimmed(text));
    if (number.empty()) return false;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // The error covers overflow, such as 2147483648 for an int32; the end check refuses leftovers,
    // such as "12a" or "1.5" read as an integer.
    return error == std::errc{} && stop == end;
}

}  // namespace

MalformedCell::MalformedCell(std::string_view text, std::string_view expected)
    : std::runtime_error(fmt::format("'{}' is not {}", text, expected)), text_(text) {}

std::int32_t ParseIntCell(std::string_view text) {
    std::int32_t value = 0;
    if (!ParseWhole(text, value)) throw MalformedCell(text, "an integer");
    return value;
}

float ParseFloatCell(std::string_view text) {
    float value = 0;
    // from_chars also accepts "inf" and "nan", so finiteness needs its own check.
    if (!ParseWhole(text, value) || !std::isfinite(value)) throw MalformedCell(text, "a number");
    return value;
}

}  // namespace Data
