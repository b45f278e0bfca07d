/*
 * Turns the text of table cells into typed record fields and keeps a bad cell from stopping the
 * load. The table loader first asks ColumnFits once per column, then calls the AssignCell overload
 * that matches the field's type for each row. Number and list cells go through two shared
 * templates, which catch MalformedCell and turn it into a warning.
 */
#include "content/TableCells.h"

#include <utility>

#include "content/CellText.h"
#include "engine/io/Log.h"

namespace Data {
namespace {

std::string_view NameOf(ListElement element) {
    switch (element) {
        case ListElement::Int: return "a list of int";
        case ListElement::Float: return "a list of float";
        case ListElement::String: return "a list of string";
        case ListElement::None: break;
    }
    return "no list";
}

void WarnMalformed(const CellPlace& place, const MalformedCell& problem) {
    engine::Log::Warning("{} line {}, column '{}': {}; the field keeps its default", place.asset, place.line,
                         place.column, problem.what());
}

// `parse` throws before the assignment takes place, so a malformed cell leaves the target at the
// value it had.
template <class Number, class Parse>
void AssignNumber(Number& target, std::string_view cell, const CellPlace& place, Parse parse) {
    try {
        target = parse(cell);
    } catch (const MalformedCell& problem) {
        WarnMalformed(place, problem);
    }
}

template <class List>
void AssignList(List& target, std::string_view cell, const CellPlace& place) {
    try {
        // The target changes only when the converter gives a list of exactly this element type; no
        // list, or one of another type, leaves it alone without a warning.
        std::optional<PropList> list = ListPropConverter::Convert(place.type, cell);
        if (List* converted = list ? std::get_if<List>(&*list) : nullptr) target = std::move(*converted);
    } catch (const MalformedCell&) {
        // Builds a new MalformedCell so that the warning shows the whole cell and the expected
        // list type.
        WarnMalformed(place, MalformedCell(cell, NameOf(ElementOfField<List>())));
    }
}

}  // namespace

bool ColumnFits(ListElement element, const CellPlace& place) {
    if (element == ListElement::None) return true;
    const ListElement declared = ListPropConverter::ElementOf(place.type);
    // For example, a float list field under a column declared as a list of int gives Int against
    // Float: one warning here, and the loader then skips that column in every row.
    if (declared == element) return true;
    engine::Log::Warning(
        "{}, column '{}': its type '{}' declares {} but the field holds {}; the field keeps its default",
        place.asset, place.column, place.type, NameOf(declared), NameOf(element));
    return false;
}

void AssignCell(std::int32_t& target, std::string_view cell, const CellPlace& place) {
    AssignNumber(target, cell, place, ParseIntCell);
}

void AssignCell(float& target, std::string_view cell, const CellPlace& place) {
    AssignNumber(target, cell, place, ParseFloatCell);
}

// Any text is a valid string, so nothing can fail and the place is not needed.
void AssignCell(std::string& target, std::string_view cell, const CellPlace&) {
    target = cell;
}

void AssignCell(std::vector<std::int32_t>& target, std::string_view cell, const CellPlace& place) {
    AssignList(target, cell, place);
}

void AssignCell(std::vector<float>& target, std::string_view cell, const CellPlace& place) {
    AssignList(target, cell, place);
}

void AssignCell(std::vector<std::string>& target, std::string_view cell, const CellPlace& place) {
    AssignList(target, cell, place);
}

}  // namespace Data
