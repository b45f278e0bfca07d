/*
 * Checks how table cells become typed lists and numbers. Convert picks the element type from the
 * column's type name, splits the cell at bars and converts the parts; the CellText test covers the
 * parsers for single numbers. There are two kinds of refusal: an unknown type gives nullopt, a bad
 * number throws MalformedCell.
 */
#include "content/ListPropConverter.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CellText.h"

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<std::int32_t>;
using Floats = std::vector<float>;

TEST(ListPropConverter, TheTypeNameChoosesTheElementAndBarsSplitTheCell) {
    struct Case {
        const char* type;
        const char* cell;
        std::optional<PropList> expected;
    };
    // For strings an empty cell is an empty list, yet one bar gives two empty strings, because n
    // bars split a cell into n + 1 parts. Blanks around a number are dropped, so " +3 " reads as
    // 3.
    const Case cases[] = {
        {"List<string>", "a|b", Strings{"a", "b"}},
        {"List<string>", "a||b", Strings{"a", "", "b"}},
        {"List<string>", "|", Strings{"", ""}},
        {"List<string>", "", Strings{}},
        {"List<string>", "老虎|狮子", Strings{"老虎", "狮子"}},
        {"List<int>", "7", Ints{7}},
        {"List<int>", "1|-2| +3 ", Ints{1, -2, 3}},
        {"List<float>", "0.5|2|-1.25", Floats{0.5f, 2.f, -1.25f}},
        {"StringList", "a", std::nullopt},  // "List" but no element word, case-sensitive
        {"List<bool>", "a", std::nullopt},
        {"string", "a|b", std::nullopt},       // not a list type
        {"List<int> or float", "1", Ints{1}},  // int is tried first
        {"List<float|string>", "1.5", Floats{1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.cell);
        EXPECT_EQ(ListPropConverter::Convert(c.type, c.cell), c.expected);
    }
}

TEST(ListPropConverter, NumberListsRefuseElementsThatAreNotNumbers) {
    struct Case {
        const char* type;
        const char* cell;
    };
    const Case cases[] = {
        {"List<int>", ""},  // an empty cell is one empty element
        {"List<int>", "1||2"}, {"List<int>", "1|x"},   {"List<int>", "1.5"},
        {"List<float>", ""},   {"List<float>", "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.cell);
        EXPECT_THROW(ListPropConverter::Convert(c.type, c.cell), Data::MalformedCell);
    }
}

TEST(CellText, NumbersAllowASignAndSurroundingBlanksOnly) {
    EXPECT_EQ(Data::ParseIntCell(" +7\t"), 7);
    EXPECT_EQ(Data::ParseIntCell("-2147483648"), -2147483648LL);
    EXPECT_FLOAT_EQ(Data::ParseFloatCell(" -0.25 "), -0.25f);
    EXPECT_FLOAT_EQ(Data::ParseFloatCell("+3"), 3.f);
    // 2147483648 is one more than a 32-bit integer holds, while -2147483648 above is the lowest
    // that fits.
    for (const char* bad : {"", " ", "1 2", "0x10", "2147483648", "1.0", "--1", "+-1", "七"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Data::ParseIntCell(bad), Data::MalformedCell);
    }
    // 1e99 is refused because it exceeds the float range, and a comma is not taken as a decimal
    // point.
    for (const char* bad : {"", "1,5", "nan", "inf", "1.5.2", "1e99"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Data::ParseFloatCell(bad), Data::MalformedCell);
    }
}

}  // namespace
