// Runs the real binary the way a player starts it, with a data folder of the test's own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "engine/io/PreferenceStore.h"
#include "tests/app/AppHarness.h"

namespace fs = std::filesystem;

namespace {
// Starts the built binary through a shell and judges it from outside: by its exit code, its
// captured output and the files it leaves in its data folder. The fixture makes a fresh folder
// before each test and removes it afterwards. Run overwrites the one output file each time, so its
// text has to be read before the next Run. Exit code 0 is expected of a good run, 1 of a
// screenshot that could not be written, and 2 of a refused command line.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BootTest : testing::Test {
    // The clock's tick count gives each test a folder name of its own. This member has to stay
    // above output, which is built from it, because members are initialised in the order of their
    // declaration.
    fs::path dataDir =
        fs::temp_directory_path() /
        ("tallyfern-boot-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::path output = dataDir / "output.txt";

    void SetUp() override { fs::create_directories(dataDir); }
    void TearDown() override { fs::remove_all(dataDir); }

    // The exit code of `tallyfern <arguments>`; what it printed is in `output`.
    int Run(const std::string& arguments) {
        // The single quotes hold a path with spaces together for the shell. 2>&1 has to follow the
        // file redirection, or stderr would not land in the file.
        const std::string command =
            std::string(TALLYFERN_BINARY) + " " + arguments + " > '" + output.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, from which WEXITSTATUS takes the code. -1 matches no
        // code the tests expect, so a shell that ended abnormally fails them.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};
}  // namespace

TEST_F(BootTest, BootsLogsAndCreatesItsStore) {
    ASSERT_EQ(Run("--headless --seed 7 --data-dir '" + dataDir.string() + "'"), 0) << ReadFile(output);
    EXPECT_NE(ReadFile(dataDir / "tallyfern.log").find("booted"), std::string::npos);
    EXPECT_NE(ReadFile(output).find("seed 7"), std::string::npos);
    EXPECT_TRUE(fs::exists(dataDir / "prefs.db"));
}

TEST_F(BootTest, AGarbageStoreIsKeptAsideAndAFreshOneWorks) {
    const std::string garbage(4096, '\x5a');
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game starts.
    std::ofstream(dataDir / "prefs.db", std::ios::binary) << garbage;

    ASSERT_EQ(Run("--headless --data-dir '" + dataDir.string() + "'"), 0) << ReadFile(output);
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().starts_with("prefs.db.damaged-")) {
            ++keptAside;
            EXPECT_EQ(ReadFile(entry.path()), garbage) << "kept byte for byte";
        }
    }
    EXPECT_EQ(keptAside, 1);
    EXPECT_NE(ReadFile(output).find("prefs.db"), std::string::npos) << "the error names the file";

    auto store = engine::PreferenceStore::Open(dataDir / "prefs.db");
    store->SetInt("gold", 30);
    // The fallback of 0 differs from 30, so a write that was lost cannot pass.
    EXPECT_EQ(engine::PreferenceStore::Open(dataDir / "prefs.db")->GetInt("gold", 0), 30);
}

TEST_F(BootTest, AMalformedCommandLineIsRefusedWithUsage) {
    EXPECT_EQ(Run("--seed seven"), 2);
    EXPECT_NE(ReadFile(output).find("--seed wants a whole number"), std::string::npos);
    EXPECT_EQ(Run("--no-such-flag"), 2);
    EXPECT_NE(ReadFile(output).find("usage:"), std::string::npos);
    EXPECT_EQ(Run("--demo everything"), 2);
    EXPECT_NE(ReadFile(output).find("--demo knows widgets, pages, game, challenge, word, not \"everything\""),
              std::string::npos);
    EXPECT_EQ(Run("--headless --script"), 2);
    EXPECT_NE(ReadFile(output).find("--script needs a value"), std::string::npos);
}

TEST_F(BootTest, AHeadlessRunWritesItsLastFrameAsAPng) {
    const fs::path screenshot = dataDir / "frame.png";
    ASSERT_EQ(Run("--headless --frames 3 --screenshot '" + screenshot.string() + "' --data-dir '" +
                  dataDir.string() + "'"),
              0)
        << ReadFile(output);
    EXPECT_NE(ReadFile(output).find("frame 3 written"), std::string::npos);
    const auto picture = apptest::LoadPng(screenshot);
    ASSERT_TRUE(picture) << "a PNG that decodes";
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 1280);
    // The game draws its home page: the middle column crosses more than a plain background.
    std::set<std::tuple<int, int, int>> colours;
    // Every eighth row of the middle column (360 of 720) gives 1280 / 8 = 160 samples. The set
    // holds each colour once, so at least five different ones are needed.
    for (int y = 0; y < picture->height; y += 8) {
        const apptest::Rgb pixel = picture->At(360, y);
        colours.insert({pixel.r, pixel.g, pixel.b});
    }
    EXPECT_GT(colours.size(), 4u);

    EXPECT_EQ(Run("--headless --screenshot '" + (dataDir / "missing" / "frame.png").string() +
                  "' --data-dir '" + dataDir.string() + "'"),
              1)
        << "a screenshot that cannot be written fails the run";
}
