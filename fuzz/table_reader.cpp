// The content tables as text: the reader, then every cell through the converter its column's type names.
#include "content/CellText.h"
#include "content/ListPropConverter.h"
#include "content/TableReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Data::TableText table = Data::ReadTable(fuzz::Text(data, size), "fuzz.csv");
    for (const Data::TableRow& row : table.rows) {
        for (std::size_t column = 0; column < row.cells.size(); ++column) {
            const std::string_view type =
                column < table.types.size() ? std::string_view(table.types[column]) : "string";
            // A cell that is no number is reported by throwing, which the table loader catches.
            try {
                if (type == "int")
                    Data::ParseIntCell(row.cells[column]);
                else if (type == "float")
                    Data::ParseFloatCell(row.cells[column]);
                else
                    ListPropConverter::Convert(type, row.cells[column]);
            } catch (const Data::MalformedCell&) {
            }
        }
    }
    return 0;
}
