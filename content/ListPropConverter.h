#pragma once
// ListPropConverter: turns one list cell of a content table into a list of int, float or string.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using PropList = std::variant<std::vector<std::int32_t>, std::vector<float>, std::vector<std::string>>;

enum class ListElement { None, Int, Float, String };

struct ListPropConverter {
    // The element type a column's type name declares: none unless it contains "List", then the first of
    // "int", "float" and "string" that it contains (so List<string> is a string list), else none.
    static ListElement ElementOf(std::string_view prop_type);

    // The cell split at every "|", empty elements kept; a string list's empty cell is an empty list.
    // None when prop_type declares no element type. Throws Data::MalformedCell for an int or float
    // element that is not a number, which includes the empty cell of such a list.
    static std::optional<PropList> Convert(std::string_view prop_type, std::string_view str);
};
