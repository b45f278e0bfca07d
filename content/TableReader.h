#pragma once
// ReadTable(): splits the text of a comma-separated table asset into its header lines and record rows.

#include <string>
#include <string_view>
#include <vector>

namespace Data {

struct TableRow {
    int line = 0;  // line of the asset on which the row starts, from 1
    std::vector<std::string> cells;
};

struct TableText {
    std::vector<std::string> columns;  // line 1: the column names
    std::vector<std::string> types;    // line 3: the column type names
    std::vector<TableRow> rows;        // line 4 onward, blank lines skipped
};

// Cells are separated by commas. A cell that starts with a double quote runs to the next lone double quote
// and may hold commas and line breaks; inside it two double quotes stand for one. The two characters
// backslash and "n" stand for a line break in any cell. LF, CRLF and CR all end a line. Line 2 is not
// read. Text with fewer than three lines gives no columns and no rows. A quoted cell left open at the
// end of the text is logged with `asset` and its line, and read to the end.
TableText ReadTable(std::string_view text, std::string_view asset);

}  // namespace Data
