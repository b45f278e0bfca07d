/*
 * Checks the text format of automation scripts from the outside: each test hands over text and
 * compares the commands, line numbers or error that come back. MustParse turns text into a Script
 * and records a failure with the parser's own line and reason, and Only then unwraps the single
 * command as the expected type, so one argument check fits on one line. Both return an empty value
 * after a failure, which lets the test go on to its next check. Malformed text goes to
 * Script::Parse directly, because there the error is the result under test.
 */
#include "engine/automation/Script.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

// An ASSERT macro cannot be used in a function that returns a value, so this records the failure
// with EXPECT_TRUE and falls back to an empty Script.
Script MustParse(std::string_view text) {
    ScriptError error;
    auto script = Script::Parse(text, error);
    EXPECT_TRUE(script) << "line " << error.line << ": " << error.reason;
    return script ? *script : Script{};
}

// The script's one command, which must be an Action.
template <class Action>
Action Only(const Script& script) {
    // The count is checked first because front() on an empty container is undefined.
    if (script.Commands().size() != 1) {
        ADD_FAILURE() << script.Commands().size() << " commands";
        return {};
    }
    // get_if gives null for another alternative where std::get would throw, so a wrong command
    // type becomes an ordinary test failure.
    const Action* action = std::get_if<Action>(&script.Commands().front().action);
    if (!action) {
        ADD_FAILURE() << "another command";
        return {};
    }
    return *action;
}

bool IsAt(Vec3 point, float x, float y) {
    return point == Vec3{x, y, 0};
}

TEST(Script, EveryCommandParsesItsArguments) {
    // 0.25, like 20.5 below, has an exact binary form, so plain equality needs no tolerance.
    EXPECT_EQ(Only<command::Wait>(MustParse("wait 0.25")).seconds, 0.25);
    EXPECT_TRUE(IsAt(Only<command::Press>(MustParse("press -10 20.5")).at, -10.f, 20.5f));
    EXPECT_TRUE(IsAt(Only<command::Move>(MustParse("move 3 4")).at, 3.f, 4.f));
    // A command without arguments has nothing to compare; the call itself is the check, since Only
    // fails on any other command.
    Only<command::Release>(MustParse("release"));
    EXPECT_TRUE(IsAt(Only<command::Tap>(MustParse("tap 0 -600")).at, 0.f, -600.f));
    // The quotes keep the path with its space together as one argument and are not part of the
    // value.
    EXPECT_EQ(Only<command::TapNode>(MustParse("tap-node \"UI Root/Board/Word[3]\"")).path,
              "UI Root/Board/Word[3]");
    EXPECT_EQ(Only<command::Screenshot>(MustParse("screenshot out/shot.png")).file, "out/shot.png");
    EXPECT_EQ(Only<command::Dump>(MustParse("dump scene.json")).file, "scene.json");
    const auto text = Only<command::ExpectText>(MustParse("expect-text \"UI Root/Coins\" \"金币 ×120\""));
    EXPECT_EQ(text.path, "UI Root/Coins");
    EXPECT_EQ(text.text, "金币 ×120");
    EXPECT_TRUE(Only<command::ExpectActive>(MustParse("expect-active Root/Tick 1")).active);
    EXPECT_FALSE(Only<command::ExpectActive>(MustParse("expect-active Root/Tick 0")).active);
    const std::pair<const char*, Key> keys[] = {{"key back", Key::Back},   {"key left", Key::Left},
                                                {"key right", Key::Right}, {"key up", Key::Up},
                                                {"key down", Key::Down},   {"key space", Key::Space},
                                                {"key enter", Key::Enter}, {"key backspace", Key::Backspace}};
    for (const auto& [line, key] : keys) EXPECT_EQ(Only<command::Key>(MustParse(line)).key, key) << line;
    Only<command::Quit>(MustParse("quit"));
}

TEST(Script, DragTakesPointsAndOptionalSteps) {
    // Six numbers pair up into three points, so no step count is left over and the default
    // applies.
    const auto plain = Only<command::Drag>(MustParse("drag 0 0 10 0 10 10"));
    ASSERT_EQ(plain.through.size(), 3u);
    EXPECT_TRUE(IsAt(plain.through[2], 10.f, 10.f));
    EXPECT_EQ(plain.steps, Script::kDefaultDragSteps);

    // Five numbers are two points, (0,0) and (10,0), and an odd one at the end, which is read as
    // the steps.
    const auto stepped = Only<command::Drag>(MustParse("drag 0 0 10 0 3"));
    ASSERT_EQ(stepped.through.size(), 2u);
    EXPECT_EQ(stepped.steps, 3);

    const auto nodes = Only<command::DragNodes>(MustParse("drag-nodes \"Root/A\" Root/B \"Root/C[1]\""));
    EXPECT_EQ(nodes.paths, (std::vector<std::string>{"Root/A", "Root/B", "Root/C[1]"}));
    EXPECT_EQ(nodes.steps, Script::kDefaultDragSteps);

    // Paths have no pairs to count, so here a last word that is a number is the step count: two
    // paths, then 1.
    const auto flick = Only<command::DragNodes>(MustParse("drag-nodes Root/A \"Root/C[1]\" 1"));
    EXPECT_EQ(flick.paths, (std::vector<std::string>{"Root/A", "Root/C[1]"}));
    EXPECT_EQ(flick.steps, 1);
}

TEST(Script, CommentsBlankLinesAndQuotesKeepTheirLineNumbers) {
    const Script script = MustParse(
        "# a tour of the gallery\n"
        "\n"
        "   wait 1   # settle\n"
        "\t\r\n"
        "expect-text \"Root/Quote\" \"say \\\"hi\\\" \\\\ # not a comment\"\r\n"
        "tap 1 2");
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands()[0].line, 3);
    EXPECT_EQ(script.Commands()[1].line, 5);
    // Inside quotes a backslash escapes a quote or another backslash, and # is plain text. The
    // carriage return after the closing quote is dropped.
    EXPECT_EQ(std::get<command::ExpectText>(script.Commands()[1].action).text,
              "say \"hi\" \\ # not a comment");
    EXPECT_EQ(script.Commands()[2].line, 6);
}

TEST(Script, MalformedLinesNameTheirLineAndReason) {
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    // Some rows pin how words are told apart. In "drag 0 0 1 1 0" the fifth number is taken as
    // steps and fails the range, and in "drag-nodes Root/A 3" the 3 does not count as a path,
    // which leaves one path too few. "Tap" shows that command names are case-sensitive.
    const Case cases[] = {
        {"wait 1\nfly 1 2", 2, "unknown command \"fly\""},
        {"Tap 1 2", 1, "unknown command \"Tap\""},
        {"wait", 1, "wait: expected \"wait SECONDS\""},
        {"wait -1", 1, "wait: wants seconds of 0 or more, not \"-1\""},
        {"wait soon", 1, "wait: wants seconds"},
        {"wait nan", 1, "wait: wants seconds"},
        {"\n\npress 1", 3, "press: expected \"press X Y\""},
        {"press 1 two", 1, "press: \"two\" is not a number"},
        {"tap 1 2 3", 1, "tap: expected \"tap X Y\""},
        {"release now", 1, "release: expected \"release\" alone"},
        {"drag 0 0", 1, "drag: expected \"drag X1 Y1 X2 Y2"},
        {"drag 0 0 1 1 0", 1, "drag: wants STEPS from 1 to 1000, not \"0\""},
        {"drag 0 0 1 1 2.5", 1, "drag: wants STEPS"},
        {"drag 0 0 1 x", 1, "drag: \"x\" is not a number"},
        {"tap-node UI Root/Toggle", 1, "tap-node: expected \"tap-node PATH\" (a path with spaces in quotes)"},
        {"drag-nodes \"Root/A\"", 1, "drag-nodes: expected"},
        {"drag-nodes Root/A Root/B 0", 1, "drag-nodes: wants STEPS from 1 to 1000, not \"0\""},
        {"drag-nodes Root/A 3", 1, "drag-nodes: expected"},
        {"screenshot shot.jpg", 1, "screenshot: wants a .png file name, not \"shot.jpg\""},
        {"expect-text Root/Title", 1, "expect-text: expected"},
        {"expect-active Root/Tick yes", 1, "expect-active: wants 0 or 1, not \"yes\""},
        {"key home", 1,
         "key: knows the keys back (Esc), left, right, up, down, space, enter and backspace, not \"home\""},
        {"key", 1, "key: expected \"key NAME\""},
        {"wait 1\ntap-node \"UI Root/Toggle", 2, "a quote is not closed"},
    };
    for (const Case& c : cases) {
        // A new error for each row keeps the line and reason of the row before from passing for
        // this one's.
        ScriptError error;
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        // Only the start has to match, so a row may give a short form: "wait: wants seconds" is
        // enough for the longer message with the range and the bad word.
        EXPECT_TRUE(error.reason.starts_with(c.reason)) << c.text << " → " << error.reason;
    }
}

TEST(Script, LoadReadsAFileAndReportsOneItCannotRead) {
    TemporaryFolder folder;
    ScriptError error;
    const auto script = Script::Load(folder.WriteFile("tour.txt", "wait 1\nquit\n"), error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->Commands().size(), 2u);

    EXPECT_FALSE(Script::Load(folder / "missing.txt", error));
    // Script lines count from 1, so 0 says that the file as a whole failed and not one of its
    // lines.
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.reason, "cannot read the script");
}

}  // namespace
}  // namespace engine
