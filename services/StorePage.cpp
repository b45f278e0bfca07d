#include "services/StorePage.h"

#include <vector>

namespace {

constexpr std::string_view kVersionOpen = R"(<div class="content" itemprop="softwareVersion">)";
constexpr std::string_view kNoteOpen = R"(<div class="recent-change">)";
constexpr std::string_view kClose = "</div>";
constexpr std::string_view kLineEnds = "\r\n";
constexpr std::string_view kSpaces = " \t\n\v\f\r";

// The captures of `open(.+?)close` in order, matches not overlapping, searched by hand: the standard
// regular expressions recurse once per character of a capture, and a long line of a hostile page would
// exhaust the stack. When an opening tag has no closing one before its line ends, no later opening on
// that line has either, so the search goes on from the next line.
std::vector<std::string_view> Captures(std::string_view page, std::string_view open) {
    std::vector<std::string_view> captures;
    std::size_t from = 0;
    while ((from = page.find(open, from)) != std::string_view::npos) {
        const std::size_t start = from + open.size();
        const std::size_t lineEnd = page.find_first_of(kLineEnds, start);
        const std::size_t close = page.find(kClose, start + 1);  // a capture holds one character at least
        if (close == std::string_view::npos) break;
        if (lineEnd != std::string_view::npos && lineEnd < close) {
            from = lineEnd;
            continue;
        }
        captures.push_back(page.substr(start, close - start));
        from = close + kClose.size();
    }
    return captures;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

}  // namespace

StorePage StorePage::Read(std::string_view page) {
    StorePage read;
    if (const std::vector<std::string_view> versions = Captures(page, kVersionOpen); !versions.empty())
        read.version = Trimmed(versions.front());
    for (const std::string_view note : Captures(page, kNoteOpen)) {
        read.whatsNew += note;
        read.whatsNew += '\n';
    }
    return read;
}
