/*
 * Checks that a map line describes one path over a whole board. It first makes sure the board has
 * no more cells than there are placeholders, then records where each placeholder stands, and
 * finally follows them in order to see that each step reaches a neighbouring cell. The result is a
 * description of the first problem met, or nullopt for a sound line.
 */
#include "core/board/MapLine.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "core/board/FillGrid.h"
#include "engine/io/Utf8.h"

namespace {

constexpr std::size_t kNotPlaced = static_cast<std::size_t>(-1);

// A printable ASCII character as itself in quotes, anything else (a CR, a Han character) as U+XXXX.
std::string Describe(char32_t character) {
    if (character > U' ' && character < 0x7F) return fmt::format("'{}'", static_cast<char>(character));
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(character));
}

std::size_t PlaceholderIndex(char32_t character) {
    // Must precede the narrowing to char, which could turn another character into a placeholder:
    // U+0140 would become 0x40, '@'.
    if (character >= 0x80) return std::string_view::npos;
    return FillGrid::map_chars.find(static_cast<char>(character));
}

}  // namespace

std::optional<std::string> CheckMapLine(std::string_view line, Grid grid) {
    if (grid.x < 1 || grid.y < 1) return fmt::format("a {}x{} board has no cells", grid.x, grid.y);
    // Multiplied in 64 bits, so large sizes cannot overflow before the limit is tested.
    const std::int64_t cellCount = std::int64_t{grid.x} * grid.y;
    if (cellCount > static_cast<std::int64_t>(FillGrid::map_chars.size()))
        return fmt::format("a {}x{} board has {} cells, more than the {} placeholders", grid.x, grid.y,
                           cellCount, FillGrid::map_chars.size());
    const auto cells = static_cast<std::size_t>(cellCount);

    const std::u32string characters = engine::utf8::Decode(line);
    std::array<std::size_t, FillGrid::map_chars.size()> positions;
    positions.fill(kNotPlaced);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::size_t k = PlaceholderIndex(characters[i]);
        // Catches npos as well as placeholders too late for this size: 7x6 has 42 cells, so 'D'
        // (index 41) is the last one accepted.
        if (k >= cells)
            return fmt::format("{} at index {} is not a placeholder of a {}x{} board",
                               Describe(characters[i]), i, grid.x, grid.y);
        if (positions[k] != kNotPlaced)
            return fmt::format("placeholder {} appears twice, at index {} and {}", Describe(characters[i]),
                               positions[k], i);
        positions[k] = i;
    }
    // Repeats and strangers are already ruled out, so a difference here means too few cells. Past
    // this point every position below the cell count is set, as the loop below needs.
    if (characters.size() != cells)
        return fmt::format("{} cells where a {}x{} board has {}", characters.size(), grid.x, grid.y, cells);

    const auto columns = static_cast<std::size_t>(grid.x);
    for (std::size_t k = 1; k < cells; ++k) {
        const std::size_t from = positions[k - 1];
        const std::size_t to = positions[k];
        // Signed before subtracting, since unsigned differences would wrap. With 7 columns,
        // indices 6 and 7 are 6 columns apart and fail, while 6 and 12 touch diagonally and pass.
        const auto columnStep = std::abs(static_cast<long>(from % columns) - static_cast<long>(to % columns));
        const auto rowStep = std::abs(static_cast<long>(from / columns) - static_cast<long>(to / columns));
        if (columnStep > 1 || rowStep > 1)
            return fmt::format("placeholders {} and {}, at index {} and {}, are not neighbours",
                               Describe(static_cast<char32_t>(FillGrid::map_chars[k - 1])),
                               Describe(static_cast<char32_t>(FillGrid::map_chars[k])), from, to);
    }
    return std::nullopt;
}
