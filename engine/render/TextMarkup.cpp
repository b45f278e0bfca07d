/*
 * Splits label text at its colour tags in one pass from left to right. Scan() keeps a stack of
 * open colours and hands the pieces between tags to a callback, with the colour on top. Parsing
 * and stripping are two callbacks over that same walk, so they agree on what counts as a tag.
 */
#include "engine/render/TextMarkup.h"

namespace engine {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of a "[RRGGBB]" tag at the start of `text`, if there is one.
std::optional<Color> ColorTag(std::string_view text) {
    // "[ff8000]" passes and gives 255, 128, 0. The size test comes first, so text[7] is there to
    // read.
    if (text.size() < 8 || text[0] != '[' || text[7] != ']') return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexValue(text[1 + 2 * i]);
        const int low = HexValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = high * 16 + low;
    }
    return Color::FromBytes(channels[0], channels[1], channels[2]);
}

bool IsPopTag(std::string_view text) {
    return text.starts_with("[-]");
}

// Calls onText(piece, colour) for the text between tags, in order.
template <class OnText>
void Scan(std::string_view text, OnText onText) {
    std::vector<Color> colors;
    std::size_t pieceStart = 0;
    auto flush = [&](std::size_t end) {
        if (end > pieceStart)
            onText(text.substr(pieceStart, end - pieceStart),
                   colors.empty() ? std::nullopt : std::optional<Color>(colors.back()));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        const std::string_view rest = text.substr(i);
        if (const std::optional<Color> color = ColorTag(rest)) {
            // The text before the tag has to go out before the stack changes, or it would take the
            // new colour.
            flush(i);
            colors.push_back(*color);
            // Skips seven of the tag's eight characters; the loop's ++i takes the last.
            i += 7;
        } else if (IsPopTag(rest)) {
            flush(i);
            if (!colors.empty()) colors.pop_back();
            i += 2;
        } else {
            continue;
        }
        pieceStart = i + 1;
    }
    flush(text.size());
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text) {
    std::vector<TextRun> runs;
    Scan(text, [&](std::string_view piece, std::optional<Color> color) {
        // A tag cuts the text even when the colour stays the same: "a[-]b" arrives as two pieces
        // and is joined here.
        if (!runs.empty() && runs.back().color == color)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), color});
    });
    return runs;
}

std::string StripMarkup(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    Scan(text, [&](std::string_view piece, std::optional<Color>) { plain += piece; });
    return plain;
}

std::string EscapeMarkup(std::string_view text) {
    constexpr std::string_view kTagBreaker = "[FFFFFF][-]";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        escaped += c;
        // "[-]" becomes "[[FFFFFF][-]-]": the first bracket starts no tag, the pair vanishes, and
        // "-]" stays plain text.
        if (c == '[') escaped += kTagBreaker;
    }
    return escaped;
}

}  // namespace engine
