/*
 * Tests finding asset files by name below a root folder: the name is tried as given, then with
 * extensions in a set order, and LoadText returns the content without a leading byte order mark.
 * The root is process-wide state, so the fixture sets it before each test and returns to the
 * default afterwards. A missing asset gives nullopt silently, while a name that leads out of the
 * root is refused with a warning.
 */
#include "engine/io/Resources.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

// Assets live in <folder>/assets; a file next to that root shows whether a name could escape it.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        folder_.WriteFile("secret.txt", "outside the root");
        Resources::SetRoot(folder_ / "assets");
    }
    // Runs before folder_ is destroyed, so the root does not point at a deleted folder.
    ~ResourcesTest() override { Resources::SetRoot({}); }

    void Asset(const std::string& name, const std::string& content) const {
        folder_.WriteFile("assets/" + name, content);
    }

    TemporaryFolder folder_;
};

TEST_F(ResourcesTest, TextIsFoundByNameWithoutExtension) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // each file holds its own name
        const char* asked;
        const char* found;
    };
    const Case cases[] = {
        {".csv", {"Config/level.csv"}, "Config/level", "Config/level.csv"},
        {".txt", {"words.txt"}, "words", "words.txt"},
        {".json", {"Settings/AdSetting.json"}, "Settings/AdSetting", "Settings/AdSetting.json"},
        {".txt before .csv and .json", {"a.json", "a.csv", "a.txt"}, "a", "a.txt"},
        {".csv before .json", {"a.json", "a.csv"}, "a", "a.csv"},
        {"the name as given comes first", {"a", "a.txt"}, "a", "a"},
        {"a name with its extension",
         {"Config/level.csv", "Config/level.csv.txt"},
         "Config/level.csv",
         "Config/level.csv"},
        {"a folder of that name is skipped", {"b/inner.txt", "b.txt"}, "b", "b.txt"},
        {"a Chinese name", {"词库/动物.txt"}, "词库/动物", "词库/动物.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, since several rows use the name "a" and leftover files would
        // change which one is found.
        TemporaryFolder folder;
        Resources::SetRoot(folder.Path());
        for (const auto& file : c.files) folder.WriteFile(file, file);
        // The text reveals which file was picked: with a.json, a.csv and a.txt present, asking for
        // "a" must give "a.txt".
        EXPECT_EQ(Resources::LoadText(c.asked), std::optional<std::string>(c.found));
    }
}

TEST_F(ResourcesTest, ContentComesBackByteForByteWithoutAByteOrderMark) {
    Asset("plain.txt", "字,拼音\r\n林,lin\n");
    Asset("marked.csv", "\xEF\xBB\xBF字,拼音\n");
    Asset("empty.txt", "");
    EXPECT_EQ(Resources::LoadText("plain"), "字,拼音\r\n林,lin\n");
    EXPECT_EQ(Resources::LoadText("marked"), "字,拼音\n");
    EXPECT_EQ(Resources::LoadText("empty"), "");
}

TEST_F(ResourcesTest, MissingAssetGivesNothingAndLogsNothing) {
    LogCapture capture;
    EXPECT_EQ(Resources::LoadText("Config/missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText(""), std::nullopt);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ResourcesTest, NamesReachingOutsideTheRootAreRefused) {
    // Creates the Config folder, without which "Config/../../secret" would fail in the file system
    // even if the name were let through.
    Asset("Config/level.txt", "inside");
    // Given without .txt because the extension search would add it. Joining an absolute path to
    // the root with std::filesystem yields the absolute path alone, so this name needs refusing
    // just like the ones with dots.
    const std::string outside = (folder_ / "secret").string();
    for (const std::string name : {"../secret", "Config/../../secret", outside.c_str(), "./../secret"}) {
        SCOPED_TRACE(name);
        LogCapture capture;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'" + name + "'"));
    }
    // A dot that stays inside the root is accepted.
    EXPECT_EQ(Resources::LoadText("Config/./level"), "inside");
}

TEST_F(ResourcesTest, FindTriesTheExtensionsInTheOrderGiven) {
    Asset("Sprites/star.png", "png");
    Asset("Sprites/star.svg", "svg");
    constexpr std::array<std::string_view, 2> kVectorFirst = {".svg", ".png"};
    constexpr std::array<std::string_view, 2> kBitmapFirst = {".png", ".svg"};
    constexpr std::array<std::string_view, 1> kSound = {".ogg"};
    EXPECT_EQ(Resources::Find("Sprites/star", kVectorFirst), folder_ / "assets/Sprites/star.svg");
    EXPECT_EQ(Resources::Find("Sprites/star", kBitmapFirst), folder_ / "assets/Sprites/star.png");
    EXPECT_EQ(Resources::Find("Sprites/star", kSound), std::nullopt);
}

TEST_F(ResourcesTest, DefaultRootIsTheEnvironmentVariableElseAssetsNextToTheExecutable) {
    const char* saved = std::getenv("TALLYFERN_ASSETS");
    // Copied at once, because the pointer from getenv may become invalid when setenv changes the
    // variable.
    const std::string savedValue = saved ? saved : "";

    setenv("TALLYFERN_ASSETS", folder_.Path().c_str(), 1);
    // Repeated after each change to the variable, so that the default root is worked out anew.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), folder_.Path());

    unsetenv("TALLYFERN_ASSETS");
    Resources::SetRoot({});
    // On Linux this link leads to the running test program, so the expected folder does not depend
    // on the working directory.
    EXPECT_EQ(Resources::Root(), std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets");

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) setenv("TALLYFERN_ASSETS", savedValue.c_str(), 1);
}

}  // namespace
}  // namespace engine
