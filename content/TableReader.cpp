#include "content/TableReader.h"

#include <algorithm>

#include "engine/io/Log.h"

namespace Data {
namespace {

std::string WithLineFeeds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
        } else {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return result;
}

// The two characters backslash and "n" become a line break.
std::string WithEscapedLineBreaks(std::string_view cell) {
    std::string result;
    result.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += cell[i];
        }
    }
    return result;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Reads one row at a time from text whose lines all end in LF.
class RowReader {
public:
    RowReader(std::string_view text, std::string_view asset) : text_(text), asset_(asset) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    bool NextLineIsBlank() const { return IsBlank(text_.substr(at_, text_.find('\n', at_) - at_)); }

    void SkipLine() {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        ++line_;
    }

    TableRow Next() {
        TableRow row{line_, {}};
        while (true) {
            row.cells.push_back(WithEscapedLineBreaks(NextCell(row.line)));
            if (AtEnd()) break;
            const char separator = text_[at_++];
            if (separator == '\n') {
                ++line_;
                break;
            }
        }
        return row;
    }

private:
    // The text up to the next comma or line feed, leaving at_ there.
    std::string_view TakeUnquoted() {
        const std::size_t stop = std::min(text_.find_first_of(",\n", at_), text_.size());
        const std::string_view taken = text_.substr(at_, stop - at_);
        at_ = stop;
        return taken;
    }

    // Leaves at_ on the comma or line feed that ends the cell, or at the end of the text.
    std::string NextCell(int rowLine) {
        if (AtEnd() || text_[at_] != '"') return std::string(TakeUnquoted());
        ++at_;
        std::string cell;
        while (true) {
            if (AtEnd()) {
                engine::Log::Warning(
                    "{} line {}: a quoted cell is not closed; it runs to the end of the text", asset_,
                    rowLine);
                return cell;
            }
            const char c = text_[at_++];
            if (c == '\n') ++line_;
            if (c != '"') {
                cell += c;
            } else if (!AtEnd() && text_[at_] == '"') {
                cell += '"';
                ++at_;
            } else {
                break;
            }
        }
        cell += TakeUnquoted();  // text between the closing quote and the separator, kept as written
        return cell;
    }

    std::string_view text_;
    std::string_view asset_;
    std::size_t at_ = 0;
    int line_ = 1;
};

}  // namespace

TableText ReadTable(std::string_view text, std::string_view asset) {
    const std::string normalised = WithLineFeeds(text);
    RowReader reader(normalised, asset);

    TableText table;
    if (reader.AtEnd()) return table;
    std::vector<std::string> columns = reader.Next().cells;
    if (reader.AtEnd()) return table;
    reader.Next();  // room for descriptions; may hold quoted line breaks, so it is read as a row
    if (reader.AtEnd()) return table;
    table.types = reader.Next().cells;
    table.columns = std::move(columns);

    while (!reader.AtEnd()) {
        if (reader.NextLineIsBlank()) {
            reader.SkipLine();
            continue;
        }
        table.rows.push_back(reader.Next());
    }
    return table;
}

}  // namespace Data
