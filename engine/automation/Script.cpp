/*
 * Turns the text of an automation script into a list of commands, checking it all before anything
 * runs. Load reads a file and hands its text to Parse, which goes line by line: SplitWords cuts
 * the line into words, the first word picks a row of kCommands, and that row's parser builds a
 * ScriptAction from the rest. A parser that refuses returns nullopt with a reason, to which Parse
 * adds the line number and the command's name. Parsing stops at the first bad line, so the caller
 * gets a whole script or none.
 */
#include "engine/automation/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {
namespace {

using Words = std::vector<std::string>;

// Splits a line into words; false, with `reason`, for an unterminated quote.
bool SplitWords(std::string_view line, Words& words, std::string& reason) {
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // "#" is tested only where a word would begin, so Word#2 stays one word.
        if (i == line.size() || line[i] == '#') return true;
        std::string word;
        // A quote opens a quoted word only at the word's start; inside a bare word it is an
        // ordinary character. A pair of quotes with nothing between them gives an empty word,
        // which still counts as an argument.
        if (line[i] == '"') {
            for (++i;; ++i) {
                if (i == line.size()) {
                    reason = "a quote is not closed";
                    return false;
                }
                if (line[i] == '"') break;
                // Skips the backslash so that the character after it is added below without being
                // taken for the closing quote. Before any other character the backslash is kept as
                // it stands.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
}

// Accepts the text only when the whole of it is a number: "12px" stops short of the end and fails,
// as does "8.5" read as an int. from_chars also takes "inf" and "nan", hence the test for finite
// values. It leaves the value alone when it fails, so callers pass one already initialised.
template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return false;
    return ec == std::errc() && ptr == end;
}

// Each parser reads the words after the command's name; it returns the action, or sets `reason`.
using Parser = std::optional<ScriptAction> (*)(const Words& args, std::string& reason);

std::optional<ScriptAction> Fail(std::string& reason, std::string why) {
    reason = std::move(why);
    return std::nullopt;
}

// The usage text completes "expected …" and brings its own quotes. Parsers call this before they
// index args, which nothing else bounds.
bool WantCount(const Words& args, std::size_t count, const char* usage, std::string& reason) {
    if (args.size() == count) return true;
    reason = std::string("expected ") + usage;
    return false;
}

// Reads args[first], args[first + 1] as a point; sets `reason` when either is not a number.
bool ReadPoint(const Words& args, std::size_t first, Vec3& point, std::string& reason) {
    // Reads two words without checking that they exist; the caller must have counted them.
    for (std::size_t i = first; i < first + 2; ++i) {
        float value = 0;
        if (!ParseNumber(args[i], value)) {
            reason = "\"" + args[i] + "\" is not a number";
            return false;
        }
        (i == first ? point.x : point.y) = value;
    }
    return true;
}

template <class Action>
std::optional<ScriptAction> ParsePointCommand(const Words& args, const char* usage, std::string& reason) {
    Vec3 at;
    // The order matters: ReadPoint runs only once the count is known to be 2.
    if (!WantCount(args, 2, usage, reason) || !ReadPoint(args, 0, at, reason)) return std::nullopt;
    return Action{at};
}

std::optional<ScriptAction> ParseWait(const Words& args, std::string& reason) {
    double seconds = 0;
    if (!WantCount(args, 1, "\"wait SECONDS\"", reason)) return std::nullopt;
    if (!ParseNumber(args[0], seconds) || seconds < 0)
        return Fail(reason, "wants seconds of 0 or more, not \"" + args[0] + "\"");
    return command::Wait{seconds};
}

std::optional<ScriptAction> ParsePress(const Words& args, std::string& reason) {
    return ParsePointCommand<command::Press>(args, "\"press X Y\"", reason);
}
std::optional<ScriptAction> ParseMove(const Words& args, std::string& reason) {
    return ParsePointCommand<command::Move>(args, "\"move X Y\"", reason);
}
std::optional<ScriptAction> ParseTap(const Words& args, std::string& reason) {
    return ParsePointCommand<command::Tap>(args, "\"tap X Y\"", reason);
}

std::optional<ScriptAction> ParseRelease(const Words& args, std::string& reason) {
    if (!WantCount(args, 0, "\"release\" alone", reason)) return std::nullopt;
    return command::Release{};
}

std::optional<ScriptAction> ParseQuit(const Words& args, std::string& reason) {
    if (!WantCount(args, 0, "\"quit\" alone", reason)) return std::nullopt;
    return command::Quit{};
}

// An odd count of numbers ends with the steps; an even one is all points.
std::optional<ScriptAction> ParseDrag(const Words& args, std::string& reason) {
    if (args.size() < 4) return Fail(reason, "expected \"drag X1 Y1 X2 Y2 … [STEPS]\"");
    command::Drag drag{{}, Script::kDefaultDragSteps};
    // Rounds down to an even count. "drag 0 0 10 0 10 10 20" has 7 words: 6 make three points and
    // the last, 20, is the steps. With 4 words there are two points and the default steps.
    const std::size_t pointWords = args.size() - args.size() % 2;
    if (pointWords != args.size() &&
        (!ParseNumber(args.back(), drag.steps) || drag.steps < 1 || drag.steps > Script::kMaxDragSteps))
        return Fail(reason, "wants STEPS from 1 to " + std::to_string(Script::kMaxDragSteps) + ", not \"" +
                                args.back() + "\"");
    for (std::size_t i = 0; i < pointWords; i += 2) {
        Vec3 point;
        if (!ReadPoint(args, i, point, reason)) return std::nullopt;
        drag.through.push_back(point);
    }
    return drag;
}

std::optional<ScriptAction> ParseTapNode(const Words& args, std::string& reason) {
    if (!WantCount(args, 1, "\"tap-node PATH\" (a path with spaces in quotes)", reason)) return std::nullopt;
    return command::TapNode{args[0]};
}

// A last word of digits alone is the steps, as with "drag"; node names are never only digits.
std::optional<ScriptAction> ParseDragNodes(const Words& args, std::string& reason) {
    command::DragNodes drag{args, Script::kDefaultDragSteps};
    // Only digits count, so "2.5" as the last word is taken for a path. An empty last word passes
    // all_of, then fails as a number below.
    const bool withSteps = !args.empty() && std::all_of(args.back().begin(), args.back().end(),
                                                        [](char c) { return c >= '0' && c <= '9'; });
    if (withSteps) {
        if (!ParseNumber(args.back(), drag.steps) || drag.steps < 1 || drag.steps > Script::kMaxDragSteps)
            return Fail(reason, "wants STEPS from 1 to " + std::to_string(Script::kMaxDragSteps) +
                                    ", not \"" + args.back() + "\"");
        // The paths began as a copy of all the words, so the steps must come off the end.
        drag.paths.pop_back();
    }
    // Counted after the steps are removed: "drag-nodes A 20" leaves one path and is refused.
    if (drag.paths.size() < 2)
        return Fail(reason, "expected \"drag-nodes PATH1 PATH2 … [STEPS]\" (paths with spaces in quotes)");
    return drag;
}

std::optional<ScriptAction> ParseScreenshot(const Words& args, std::string& reason) {
    if (!WantCount(args, 1, "\"screenshot FILE.png\"", reason)) return std::nullopt;
    // The size test refuses a bare ".png", which has no name before the extension. The match is
    // case-sensitive, so "a.PNG" is refused too.
    if (args[0].size() <= 4 || !args[0].ends_with(".png"))
        return Fail(reason, "wants a .png file name, not \"" + args[0] + "\"");
    return command::Screenshot{args[0]};
}

std::optional<ScriptAction> ParseDump(const Words& args, std::string& reason) {
    if (!WantCount(args, 1, "\"dump FILE.json\"", reason)) return std::nullopt;
    return command::Dump{args[0]};
}

std::optional<ScriptAction> ParseExpectText(const Words& args, std::string& reason) {
    if (!WantCount(args, 2, "\"expect-text PATH TEXT\" (each in quotes when it has spaces)", reason))
        return std::nullopt;
    return command::ExpectText{args[0], args[1]};
}

std::optional<ScriptAction> ParseExpectActive(const Words& args, std::string& reason) {
    if (!WantCount(args, 2, "\"expect-active PATH 0|1\"", reason)) return std::nullopt;
    if (args[1] != "0" && args[1] != "1") return Fail(reason, "wants 0 or 1, not \"" + args[1] + "\"");
    return command::ExpectActive{args[0], args[1] == "1"};
}

// The names "key" accepts. ParseKey's error message spells them out by hand, so a new row needs
// adding there as well.
constexpr std::pair<std::string_view, engine::Key> kKeyNames[] = {
    {"back", engine::Key::Back},   {"left", engine::Key::Left},           {"right", engine::Key::Right},
    {"up", engine::Key::Up},       {"down", engine::Key::Down},           {"space", engine::Key::Space},
    {"enter", engine::Key::Enter}, {"backspace", engine::Key::Backspace},
};

std::optional<ScriptAction> ParseKey(const Words& args, std::string& reason) {
    if (!WantCount(args, 1, "\"key NAME\"", reason)) return std::nullopt;
    for (const auto& [name, key] : kKeyNames)
        if (args[0] == name) return command::Key{key};
    return Fail(reason,
                "knows the keys back (Esc), left, right, up, down, space, enter and backspace, not \"" +
                    args[0] + "\"");
}

struct Entry {
    std::string_view name;
    Parser parse;
};
// Names match whole and case-sensitively, and each parser gets the words after the name. A new
// command needs a row here and its type in ScriptAction.
constexpr Entry kCommands[] = {
    {"wait", ParseWait},
    {"press", ParsePress},
    {"move", ParseMove},
    {"release", ParseRelease},
    {"tap", ParseTap},
    {"drag", ParseDrag},
    {"tap-node", ParseTapNode},
    {"drag-nodes", ParseDragNodes},
    {"screenshot", ParseScreenshot},
    {"dump", ParseDump},
    {"expect-text", ParseExpectText},
    {"expect-active", ParseExpectActive},
    {"key", ParseKey},
    {"quit", ParseQuit},
};

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, ScriptError& error) {
    Script script;
    int line = 0;
    // The last line has no newline to find, so its end is clamped to the text's size and start
    // then passes it, ending the loop. For "quit\nwait 1" (11 characters) the lines end at 4 and
    // 11, and start goes 0, 5, 12. Text that ends in a newline yields one more, empty line, which
    // is skipped.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++line;

        Words words;
        std::string reason;
        if (!SplitWords(content, words, reason)) {
            error = {line, reason};
            return std::nullopt;
        }
        // Blank and comment lines add no command but have been counted, so reported line numbers
        // match the file.
        if (words.empty()) continue;
        const std::string name = words.front();
        words.erase(words.begin());
        const Entry* entry = nullptr;
        for (const Entry& candidate : kCommands)
            if (candidate.name == name) entry = &candidate;
        if (!entry) {
            error = {line, "unknown command \"" + name + "\""};
            return std::nullopt;
        }
        std::optional<ScriptAction> action = entry->parse(words, reason);
        if (!action) {
            // The parsers word their reasons to follow the name, as in: wait: wants seconds of 0
            // or more, not "x".
            error = {line, name + ": " + reason};
            return std::nullopt;
        }
        script.commands_.push_back({line, std::move(*action)});
    }
    return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, ScriptError& error) {
    // Binary mode leaves line endings as they are; SplitWords treats a carriage return as a space.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = {0, "cannot read the script"};
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file inserts nothing and parses as a script without commands, not as an error.
    text << in.rdbuf();
    return Parse(text.str(), error);
}

}  // namespace engine
