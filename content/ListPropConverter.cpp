/*
 * Picks an element type from the column's type name, splits the cell at bars and parses each piece
 * into a list of that type. Nothing is trimmed or skipped on the way, so each parser sees the
 * exact text between two bars.
 */
#include "content/ListPropConverter.h"

#include "content/CellText.h"

namespace {

// The returned views point into the cell's text, which must outlive them.
std::vector<std::string_view> SplitAtBars(std::string_view cell) {
    std::vector<std::string_view> elements;
    while (true) {
        const std::size_t bar = cell.find('|');
        // Without a bar, find gives npos and substr takes the whole rest: "1||3" yields "1", ""
        // and "3", and "" yields one empty element.
        elements.push_back(cell.substr(0, bar));
        if (bar == std::string_view::npos) return elements;
        cell.remove_prefix(bar + 1);
    }
}

template <class Element, class Parse>
std::vector<Element> Elements(std::string_view cell, Parse parse) {
    std::vector<Element> list;
    for (std::string_view element : SplitAtBars(cell)) list.push_back(parse(element));
    return list;
}

}  // namespace

ListElement ListPropConverter::ElementOf(std::string_view prop_type) {
    if (prop_type.find("List") == std::string_view::npos) return ListElement::None;
    if (prop_type.find("int") != std::string_view::npos) return ListElement::Int;
    if (prop_type.find("float") != std::string_view::npos) return ListElement::Float;
    if (prop_type.find("string") != std::string_view::npos) return ListElement::String;
    return ListElement::None;
}

std::optional<PropList> ListPropConverter::Convert(std::string_view prop_type, std::string_view str) {
    switch (ElementOf(prop_type)) {
        case ListElement::Int: return Elements<std::int32_t>(str, Data::ParseIntCell);
        case ListElement::Float: return Elements<float>(str, Data::ParseFloatCell);
        case ListElement::String:
            // The split would otherwise turn an empty cell into a list holding one empty string.
            if (str.empty()) return std::vector<std::string>{};
            return Elements<std::string>(str, [](std::string_view element) { return std::string(element); });
        case ListElement::None: break;
    }
    return std::nullopt;
}
