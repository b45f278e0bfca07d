#pragma once
// Script: an automation script, parsed into commands that remember their line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Math.h"

namespace engine {

// The commands, one per line. Points are in design units: origin at the centre of the screen, y up (the
// coordinates of the scene dump's rectangles). Paths name nodes as NodePath does.
namespace command {
struct Wait {
    double seconds = 0;
};
struct Press {
    Vec3 at;
};
struct Move {
    Vec3 at;
};
struct Release {};
struct Tap {
    Vec3 at;
};
struct Drag {
    std::vector<Vec3> through;  // at least two points
    int steps = 0;              // moves from each point to the next
};
struct TapNode {
    std::string path;
};
struct DragNodes {
    std::vector<std::string> paths;  // at least two nodes
    int steps = 0;
};
struct Screenshot {
    std::filesystem::path file;
};
struct Dump {
    std::filesystem::path file;
};
struct ExpectText {
    std::string path;
    std::string text;
};
struct ExpectActive {
    std::string path;
    bool active = false;
};
struct Key {
    engine::Key key = engine::Key::Back;
};
struct Quit {};
}  // namespace command

using ScriptAction =
    std::variant<command::Wait, command::Press, command::Move, command::Release, command::Tap, command::Drag,
                 command::TapNode, command::DragNodes, command::Screenshot, command::Dump,
                 command::ExpectText, command::ExpectActive, command::Key, command::Quit>;

struct ScriptCommand {
    int line = 0;  // from 1
    ScriptAction action;
};

// Where a script went wrong: its line (0 for the file as a whole) and why.
struct ScriptError {
    int line = 0;
    std::string reason;
};

// Syntax: one command a line, words separated by spaces; a word with spaces (most paths: "UI Root/…") is
// written in double quotes, in which \" and \\ stand for " and \. A "#" that starts a word outside quotes
// comments out the rest of the line; blank lines are skipped. The whole script is checked before it runs:
// an unknown command or a malformed argument is an error naming the line.
class Script {
public:
    static constexpr int kDefaultDragSteps = 8;
    static constexpr int kMaxDragSteps = 1000;

    // nullopt, with `error` filled, when any line is malformed.
    static std::optional<Script> Parse(std::string_view text, ScriptError& error);
    // Parse of a file's content; an unreadable file is an error of line 0.
    static std::optional<Script> Load(const std::filesystem::path& file, ScriptError& error);

    const std::vector<ScriptCommand>& Commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace engine
