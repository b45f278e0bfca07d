// The first level's caption, end to end on the real binary, headless: it comes with the hand and goes
// with the first word found; the level's later rounds, once it is finished, show neither.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

constexpr const char* kCaption = "UI Root/TutorialCanvas/ui_container/caption";

TEST(TutorialCaptionTest, TheHandsCaptionSaysWhatToDoUntilTheFirstWordIsFound) {
    engine::TemporaryFolder folder;
    const std::filesystem::path output = folder / "output.txt";
    const std::string arguments = "--headless --fixed-dt 0.0166667 --seed 4 --data-dir '" +
                                  (folder / "data").string() + "' --demo game --stage 1 --group 0 --level 1 ";
    ASSERT_EQ(RunTallyfern(arguments + "--frames 3", output), 0) << ReadFile(output);
    const std::optional<LoggedRound> round = ReadRound(ReadFile(folder / "data" / "tallyfern.log"), 3);
    ASSERT_TRUE(round);
    const auto cells = WordCells(*round);

    const std::string script = std::string("wait 1\n") +
                               // Before the hand: no caption yet.
                               "expect-active \"UI Root/TutorialCanvas/widget_hand\" 0\n"
                               "wait 1.2\n"
                               "expect-active \"UI Root/TutorialCanvas/widget_hand\" 1\n"
                               "expect-active \"" +
                               kCaption +
                               "\" 1\n"
                               "expect-text \"" +
                               kCaption + "/label\" \"按顺序滑过相邻的字，连成词语；可以斜着走\"\n" +
                               DragLine(cells[0], 3) + "wait 0.2\nexpect-active \"" + kCaption +
                               "\" 0\n"
                               "expect-active \"UI Root/TutorialCanvas/widget_hand\" 0\n" +
                               DragLine(cells[1], 3) + "wait 1.4\nexpect-active \"" + kCaption +
                               "\" 0\nquit\n";
    ASSERT_EQ(
        RunTallyfern(arguments + "--script '" + folder.WriteFile("s.txt", script).string() + "'", output), 0)
        << script << ReadFile(output);
}

}  // namespace
}  // namespace apptest
