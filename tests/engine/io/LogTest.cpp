/*
 * Checks Log along its two outputs: LogCapture objects, which record lines while they live, and a
 * file started with OpenFile and ended with CloseFile. The minimum level and the open file are
 * process-wide state, so the test that changes the level restores it through a guard, and tests
 * that read a file back close it first. Lines in the file are matched against a pattern of time,
 * level letter and text, also when four threads write at once.
 */
#include "engine/io/Log.h"

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

const std::regex kLineFormat(R"(\d\d:\d\d:\d\d\.\d{3} [DIWE] .*)");

// Restores the minimum level whatever a test set it to.
struct MinimumLevelGuard {
    // Read when the guard is constructed, so the guard has to be declared before the level is
    // changed.
    LogLevel saved = Log::MinimumLevel();
    ~MinimumLevelGuard() { Log::SetMinimumLevel(saved); }
};

TEST(Log, CaptureSeesEveryLevelAsGiven) {
    struct Case {
        LogLevel level;
        // Lambdas without captures convert to this plain function pointer, which lets each row go
        // through its own Log method.
        void (*write)(int);
        char letter;
    };
    const Case cases[] = {
        {LogLevel::Debug, [](int n) { Log::Debug("line {}", n); }, 'D'},
        {LogLevel::Info, [](int n) { Log::Info("line {}", n); }, 'I'},
        {LogLevel::Warning, [](int n) { Log::Warning("line {}", n); }, 'W'},
        {LogLevel::Error, [](int n) { Log::Error("line {}", n); }, 'E'},
    };
    LogCapture capture;
    for (int n = 0; n < 4; ++n) cases[n].write(n);

    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(cases[n].letter);
        EXPECT_TRUE(capture.Contains(cases[n].level, "line " + std::to_string(n)));
        EXPECT_EQ(capture.Count(cases[n].level), 1u);
        EXPECT_EQ(Log::LevelLetter(cases[n].level), cases[n].letter);
    }
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "line 0"));
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[2].text, "line 2");
}

TEST(Log, NestedCapturesEachRecordTheirOwnLifetime) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "before"));
        EXPECT_TRUE(inner.Contains(LogLevel::Info, "during"));
    }
    Log::Info("after");
    // The outer capture lives through "before", "during" and "after", so a count of 3 shows that
    // the inner one neither took a line from it nor ended its recording.
    EXPECT_EQ(outer.Count(LogLevel::Info), 3u);
}

TEST(Log, MinimumLevelDropsLowerLevels) {
    MinimumLevelGuard guard;
    Log::SetMinimumLevel(LogLevel::Warning);
    LogCapture capture;
    Log::Debug("debug");
    Log::Info("info");
    // Write takes the level as an argument, so this line checks that the minimum applies on that
    // route too.
    Log::Write(LogLevel::Info, "written info");
    Log::Warning("warning");
    Log::Error("error");
    EXPECT_EQ(capture.Count(LogLevel::Debug), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Info), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(Log, FileGetsFormattedLinesAndKeepsThePreviousRun) {
    TemporaryFolder folder;
    const auto file = folder / "logs" / "tallyfern.log";

    ASSERT_TRUE(Log::OpenFile(file));
    Log::Info("first run");
    // Opening the same path again moves the first run to tallyfern.log.1 and starts an empty file,
    // which is why each file holds one line below.
    ASSERT_TRUE(Log::OpenFile(file));
    Log::Warning("second run {}", "字林");
    Log::CloseFile();
    // Must not reach the file: the size check on the current log allows only the second run's
    // line.
    Log::Info("after closing");

    const auto current = SplitLines(folder.ReadFile(file));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_TRUE(std::regex_match(current[0], kLineFormat)) << current[0];
    EXPECT_TRUE(current[0].ends_with(" W second run 字林")) << current[0];

    const auto previous = SplitLines(folder.ReadFile(folder / "logs" / "tallyfern.log.1"));
    ASSERT_EQ(previous.size(), 1u);
    EXPECT_TRUE(previous[0].ends_with(" I first run")) << previous[0];
}

TEST(Log, UnopenableFileIsReportedAndStderrKeepsWorking) {
    TemporaryFolder folder;
    LogCapture capture;
    std::filesystem::create_directory(folder / "tallyfern.log");  // a folder where the file should be

    EXPECT_FALSE(Log::OpenFile(folder / "tallyfern.log"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (folder / "tallyfern.log").string()));
    Log::Info("still logging");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still logging"));
}

TEST(Log, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 250;
    TemporaryFolder folder;
    ASSERT_TRUE(Log::OpenFile(folder / "threads.log"));
    {
        // The vector's destructor joins the threads at the end of this block, so the file is
        // closed only after the last line was written.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int n = 0; n < kLinesEach; ++n)
                    Log::Debug("thread {} line {} {}", t, n, std::string(60, 'x'));
            });
        }
    }
    Log::CloseFile();

    const auto lines = SplitLines(folder.ReadFile("threads.log"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    // regex_match has to fit the entire line, so a message cut short or run together with another
    // fails even if the total of 4 * 250 = 1000 lines is right.
    const std::regex whole(R"(\d\d:\d\d:\d\d\.\d{3} D thread \d line \d+ x{60})");
    for (const auto& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
}  // namespace engine
