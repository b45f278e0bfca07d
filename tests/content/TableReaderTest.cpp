/*
 * Checks how CSV text is split into a header and rows. Line one names the columns, line two is
 * passed over, line three gives the types, and each later row comes with the line it starts on.
 * Quotes, line ends and escaped breaks are resolved at this stage, while cell values stay plain
 * text.
 */
#include "content/TableReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"

namespace {

using Cells = std::vector<std::string>;

// The line counts from 1 in the source text, so a plain first row is at 4, after three header
// lines.
struct Row {
    int line;
    Cells cells;
};

struct Case {
    const char* name;
    std::string text;
    Cells columns;
    Cells types;
    std::vector<Row> rows;
};

const std::string kHeader = "id,name\nthe id,the name\nint,string\n";

TEST(TableReader, SplitsHeaderAndRows) {
    const Case cases[] = {
        {"plain rows",
         kHeader + "1,a\n2,b\n",
         {"id", "name"},
         {"int", "string"},
         {{4, {"1", "a"}}, {5, {"2", "b"}}}},
        {"no line feed at the end", kHeader + "1,a", {"id", "name"}, {"int", "string"}, {{4, {"1", "a"}}}},
        {"a quoted cell holds commas and doubled quotes",
         kHeader + "1,\"a, \"\"b\"\"\"\n",
         {"id", "name"},
         {"int", "string"},
         {{4, {"1", "a, \"b\""}}}},
        {"a quoted cell holds line breaks; the next row starts on a later line",
         kHeader + "1,\"a\nb\r\nc\"\n2,d\n",
         {"id", "name"},
         {"int", "string"},
         {{4, {"1", "a\nb\nc"}}, {7, {"2", "d"}}}},
        {"backslash n is a line break, quoted or not",
         kHeader + "1,a\\nb\n2,\"c\\nd\"\n",
         {"id", "name"},
         {"int", "string"},
         {{4, {"1", "a\nb"}}, {5, {"2", "c\nd"}}}},
        {"blank lines are skipped",
         kHeader + "\n1,a\n   \n\t\n2,b\n\n",
         {"id", "name"},
         {"int", "string"},
         {{5, {"1", "a"}}, {8, {"2", "b"}}}},
        {"CRLF and CR end lines",
         "id,name\r\nx,y\rint,string\r\n1,a\r2,b\r\n",
         {"id", "name"},
         {"int", "string"},
         {{4, {"1", "a"}}, {5, {"2", "b"}}}},
        {"line 2 may be blank or hold quoted line breaks",
         "id,name\n\"the\nid\",\nint,string\n1,a\n",
         {"id", "name"},
         {"int", "string"},
         {{5, {"1", "a"}}}},
        {"empty cells are kept, a trailing comma gives one more",
         kHeader + ",,\n",
         {"id", "name"},
         {"int", "string"},
         {{4, {"", "", ""}}}},
        {"fewer than three lines give nothing", "id,name\nthe id,the name\n", {}, {}, {}},
        {"the three header lines alone give no rows", kHeader, {"id", "name"}, {"int", "string"}, {}},
        {"empty text", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Data::TableText table = Data::ReadTable(c.text, "Config/test");
        EXPECT_EQ(table.columns, c.columns);
        EXPECT_EQ(table.types, c.types);
        // Stops here on a wrong count, since the loop indexes both lists.
        ASSERT_EQ(table.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(table.rows[i].line, c.rows[i].line) << "row " << i;
            EXPECT_EQ(table.rows[i].cells, c.rows[i].cells) << "row " << i;
        }
    }
}

TEST(TableReader, AQuoteLeftOpenIsLoggedAndReadToTheEnd) {
    engine::LogCapture log;
    const Data::TableText table = Data::ReadTable(kHeader + "1,ok\n2,\"open\n3,c\n", "Config/test");
    ASSERT_EQ(table.rows.size(), 2u);
    // The open quote swallows the rest, commas and line feeds included, so the text of the third
    // row becomes part of the second and not a row of its own.
    EXPECT_EQ(table.rows[1].cells, (Cells{"2", "open\n3,c\n"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Config/test line 5: a quoted cell is not closed"));
}

}  // namespace
