/*
 * Checks how the data folder is chosen from an explicit setting, the environment or a fallback
 * under the temporary folder, and that it is created and then remembered. A test sets variables,
 * calls DataFolder and compares the path. The environment and the remembered choice belong to the
 * whole process, so the fixture clears both before a test and tidies both up afterwards.
 */
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

constexpr const char* kVariables[] = {"TALLYFERN_DATA_DIR", "XDG_DATA_HOME", "HOME", "TMPDIR"};

// Each test starts with the resolution variables unset and the choice forgotten, and leaves them as found.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied before the variable is removed, since the pointer from getenv
            // may not survive that. An empty optional keeps "not set" apart from "set to nothing",
            // so the destructor can restore either.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        SetDataFolder({});
    }
    ~DataFolderTest() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        SetDataFolder({});
    }

    // No value leaves the variable as it is, so a caller has to unset it first. An empty string is
    // really set, which the case of empty values relies on.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
    }

    TemporaryFolder folder_;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The flag and TALLYFERN_DATA_DIR name the folder itself. XDG_DATA_HOME gets the application's
// subfolder appended, and HOME gets .local/share before that.
TEST_F(DataFolderTest, ResolvesInOrderOfPrecedence) {
    const std::string root = folder_.Path().string();
    const std::string app = "korvalen/tallyfern";
    struct Case {
        const char* name;
        std::optional<std::string> flag, dataDir, xdgDataHome, home;
        std::string expected;
    };
    const Case cases[] = {
        {"the flag wins", root + "/flag", root + "/env", root + "/xdg", root + "/home", root + "/flag"},
        {"then TALLYFERN_DATA_DIR", {}, root + "/env", root + "/xdg", root + "/home", root + "/env"},
        {"then XDG_DATA_HOME", {}, {}, root + "/xdg", root + "/home", root + "/xdg/" + app},
        {"then HOME", {}, {}, {}, root + "/home", root + "/home/.local/share/" + app},
        {"empty values count as unset", {}, "", "", root + "/home", root + "/home/.local/share/" + app},
        {"a relative XDG_DATA_HOME is ignored",
         {},
         {},
         "relative",
         root + "/home",
         root + "/home/.local/share/" + app},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set does not clear anything, so values from the case before would otherwise leak into
        // this one.
        for (const char* name : kVariables) unsetenv(name);
        Set("TALLYFERN_DATA_DIR", c.dataDir);
        Set("XDG_DATA_HOME", c.xdgDataHome);
        Set("HOME", c.home);
        // Without a flag this passes an empty path, which also forgets the folder of the previous
        // case and lets the environment decide again.
        SetDataFolder(c.flag.value_or(""));

        const std::filesystem::path folder = DataFolder();
        EXPECT_EQ(folder, std::filesystem::path(c.expected));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST_F(DataFolderTest, IsChosenOnceUntilSetAgain) {
    setenv("TALLYFERN_DATA_DIR", (folder_ / "first").c_str(), 1);
    const std::filesystem::path first = DataFolder();
    // The changed variable has no effect until the choice is forgotten below.
    setenv("TALLYFERN_DATA_DIR", (folder_ / "second").c_str(), 1);
    EXPECT_EQ(DataFolder(), first);

    SetDataFolder({});
    EXPECT_EQ(DataFolder(), folder_ / "second");
}

TEST_F(DataFolderTest, RelativeChoiceBecomesAbsolute) {
    const std::filesystem::path saved = std::filesystem::current_path();
    // The relative path is set and resolved while the temporary folder is the working directory.
    // That directory is shared by the process, so it is put back before the checks.
    std::filesystem::current_path(folder_.Path());
    SetDataFolder("relative/data");
    const std::filesystem::path folder = DataFolder();
    std::filesystem::current_path(saved);

    EXPECT_TRUE(folder.is_absolute());
    EXPECT_EQ(folder, folder_ / "relative/data");
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedFallsBackUnderTemp) {
    folder_.WriteFile("file", "a file where a folder should be");
    // A path below a regular file cannot become a folder whatever rights the user has, so the
    // failure is certain even for root.
    const std::filesystem::path wanted = folder_ / "file" / "data";
    setenv("TALLYFERN_DATA_DIR", wanted.c_str(), 1);
    setenv("TMPDIR", (folder_ / "temp").c_str(), 1);
    std::filesystem::create_directory(folder_ / "temp");
    // The capture has to exist before DataFolder runs, as the error is logged during that call.
    LogCapture capture;

    const std::filesystem::path folder = DataFolder();

    EXPECT_TRUE(capture.Contains(LogLevel::Error, wanted.string()));
    // Just the parent is compared, so the test does not fix the name of the fallback folder.
    EXPECT_EQ(folder.parent_path(), folder_ / "temp");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(folder_.ReadFile("file"), "a file where a folder should be");
}

TEST_F(DataFolderTest, NoHomeFallsBackUnderTemp) {
    // The fixture has unset the other three variables, so no wanted folder can be derived and
    // TMPDIR alone decides.
    setenv("TMPDIR", folder_.Path().c_str(), 1);
    LogCapture capture;

    const std::filesystem::path folder = DataFolder();

    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(folder.parent_path(), folder_.Path());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace engine
