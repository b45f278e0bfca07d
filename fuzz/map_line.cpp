// A line of a board map, checked against a board size of 2 to 8 columns and rows from the first byte.
#include "core/board/Grid.h"
#include "core/board/MapLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::optional<Grid> grid = Grid::Parse({2 + data[0] % 7, 2 + (data[0] / 7) % 7});
    if (grid) CheckMapLine(fuzz::Text(data + 1, size - 1), *grid);
    return 0;
}
