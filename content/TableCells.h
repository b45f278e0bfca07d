#pragma once
// The conversion of one table cell into the record field its column names, by the field's type.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/ListPropConverter.h"

namespace Data {

// Where a cell comes from, for the warnings about it.
struct CellPlace {
    std::string_view asset;
    int line = 0;
    std::string_view column;
    std::string_view type;  // the column's type name (line 3), empty when line 3 has no such cell
};

// The list element a field holds; None for int, float and string fields.
template <class FieldType>
constexpr ListElement ElementOfField() {
    if constexpr (std::is_same_v<FieldType, std::vector<std::int32_t>>) return ListElement::Int;
    if constexpr (std::is_same_v<FieldType, std::vector<float>>) return ListElement::Float;
    if constexpr (std::is_same_v<FieldType, std::vector<std::string>>) return ListElement::String;
    return ListElement::None;
}

// Whether a column can fill a field holding `element`: always for int, float and string fields, whose
// column type names are not read; for a list field only when its type name declares that element.
// Logs a warning naming the column when not (place.line is not used).
bool ColumnFits(ListElement element, const CellPlace& place);

// Each stores the converted cell. An int or float cell that is not a number, and a list cell with such
// an element, leave `target` as it is and log a warning naming the asset, line, column and text. List
// cells are only given for columns that ColumnFits accepted.
void AssignCell(std::int32_t& target, std::string_view cell, const CellPlace& place);
void AssignCell(float& target, std::string_view cell, const CellPlace& place);
void AssignCell(std::string& target, std::string_view cell, const CellPlace& place);
void AssignCell(std::vector<std::int32_t>& target, std::string_view cell, const CellPlace& place);
void AssignCell(std::vector<float>& target, std::string_view cell, const CellPlace& place);
void AssignCell(std::vector<std::string>& target, std::string_view cell, const CellPlace& place);

}  // namespace Data
