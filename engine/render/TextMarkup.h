#pragma once
// TextMarkup: colour markup in label texts, "[RRGGBB]coloured[-]", parsed into runs or stripped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// A stretch of text in one colour; no colour means the colour the text is drawn with.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// "[RRGGBB]" (six hex digits, either case) starts a colour, "[-]" returns to the one before it (at the
// outermost level it does nothing); colours nest. Any other bracket is plain text. Adjacent runs of the
// same colour are joined; empty runs are left out.
std::vector<TextRun> ParseMarkup(std::string_view text);
// The text without its markup, as it reads on screen.
std::string StripMarkup(std::string_view text);
// Markup that reads exactly `text` (a player's name with "[ff0000]" in it) at any colour nesting: each
// "[" is followed by an empty colour pair, which no tag can run through.
std::string EscapeMarkup(std::string_view text);

}  // namespace engine
