// The game as a desktop program: installed into a prefix of the test's own, it runs on the assets it
// installed; its menu entry and catalogue entry pass their validators and name what was installed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Base name of the menu entry and the catalogue entry, and the id by which the latter refers to
// the former.
constexpr const char* kAppId = "com.korvalen.tallyfern";
const fs::path kDataFolder = fs::path(TALLYFERN_SOURCE_DIR) / "data";

// The exit code of a shell command, with its output in `output`.
int Shell(const std::string& command, const fs::path& output) {
    // The redirection is appended to the text, so it covers only the last command of a compound
    // one. A status that is no normal exit, such as death by a signal, becomes -1.
    const int status = std::system((command + " > '" + output.string() + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasCommand(const std::string& name) {
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// The value of `key` in the desktop entry's text; empty when the key is missing.
std::string DesktopKey(const std::string& entry, const std::string& key) {
    std::smatch match;
    // The key must start a line, so "Exec" does not match inside "TryExec=". It goes into the
    // pattern unescaped and must hold no regex characters. The first match wins, and the value
    // runs to the end of its line.
    const std::regex line("(^|\n)" + key + "=([^\n]*)");
    return std::regex_search(entry, match, line) ? match[2].str() : std::string();
}

TEST(InstallTest, AnInstalledGameRunsOnItsInstalledAssetsAndItsMenuEntryPointsAtIt) {
    engine::TemporaryFolder folder;
    const fs::path prefix = folder / "prefix";
    ASSERT_EQ(
        Shell("'" CMAKE_COMMAND "' --install '" TALLYFERN_BUILD_DIR "' --prefix '" + prefix.string() + "'",
              folder / "install.txt"),
        0)
        << ReadFile(folder / "install.txt");

    const fs::path data = folder / "data";
    // The variable is removed from the environment so that a value set on the developer's machine
    // cannot decide which assets the installed binary loads.
    ASSERT_EQ(Shell("env -u TALLYFERN_ASSETS '" + (prefix / "bin/tallyfern").string() +
                        "' --headless --frames 5 --data-dir '" + data.string() + "'",
                    folder / "run.txt"),
              0)
        << ReadFile(folder / "run.txt");
    // The log is expected to name the path with symbolic links resolved. The comma in the search
    // below marks the path's end, so a longer folder name with the same beginning does not match.
    const fs::path assets = fs::canonical(prefix) / "share/tallyfern/assets";
    EXPECT_NE(ReadFile(data / "tallyfern.log").find("assets " + assets.string() + ","), std::string::npos)
        << ReadFile(data / "tallyfern.log");

    const std::string entry = ReadFile(prefix / "share/applications" / (std::string(kAppId) + ".desktop"));
    ASSERT_FALSE(entry.empty()) << "the menu entry is installed";
    // The whole value is taken as a file name, so an Exec line with arguments would fail here; a
    // missing key leaves the bin folder itself, which is no regular file.
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / DesktopKey(entry, "Exec")));
    const std::string icon = DesktopKey(entry, "Icon");
    const fs::path icons = prefix / "share/icons/hicolor";
    EXPECT_TRUE(fs::is_regular_file(icons / "scalable/apps" / (icon + ".svg")));
    // Each size has its own folder, 48 being "48x48/apps", and the picture inside must really
    // measure that.
    for (const int size : {48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const auto picture = LoadPng(icons / square / "apps" / (icon + ".png"));
        ASSERT_TRUE(picture) << square;
        EXPECT_EQ(picture->width, size);
        EXPECT_EQ(picture->height, size);
    }
    const std::string metainfo =
        ReadFile(prefix / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml"));
    EXPECT_NE(
        metainfo.find("<launchable type=\"desktop-id\">" + std::string(kAppId) + ".desktop</launchable>"),
        std::string::npos);
}

TEST(InstallTest, TheMenuAndCatalogueEntriesPassTheirValidatorsAndNameThisVersion) {
    // A machine without either tool skips the test instead of failing it.
    if (!HasCommand("desktop-file-validate") || !HasCommand("appstreamcli"))
        GTEST_SKIP()
            << "desktop-file-validate or appstreamcli is missing (scripts/install-deps installs them)";
    engine::TemporaryFolder folder;
    const fs::path output = folder / "output.txt";
    const fs::path entry = kDataFolder / (std::string(kAppId) + ".desktop");
    const fs::path metainfo = kDataFolder / (std::string(kAppId) + ".metainfo.xml");
    // Both validators write to the same output file, so each check reads it in its own failure
    // message, before the next command replaces it.
    EXPECT_EQ(Shell("desktop-file-validate '" + entry.string() + "'", output), 0) << ReadFile(output);
    EXPECT_EQ(Shell("appstreamcli validate --no-net --strict '" + metainfo.string() + "'", output), 0)
        << ReadFile(output);

    std::smatch newest;
    // The match keeps iterators into this string, so it needs a name and must live as long as
    // `newest` is read.
    const std::string text = ReadFile(metainfo);
    // The search stops at the first release element, so the catalogue entry has to list its newest
    // release first.
    ASSERT_TRUE(std::regex_search(text, newest, std::regex("<release version=\"([^\"]+)\"")));
    EXPECT_EQ(newest[1].str(), TALLYFERN_VERSION) << "the newest release listed is the project's version";
}

// Docks and task bars group a window with its menu entry by the window's class.
TEST(InstallTest, TheWindowCarriesTheClassTheMenuEntryNames) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps installs them)";
    // Read from the source tree's entry, so this test needs no installation.
    const std::string windowClass =
        DesktopKey(ReadFile(kDataFolder / (std::string(kAppId) + ".desktop")), "StartupWMClass");
    ASSERT_FALSE(windowClass.empty());
    engine::TemporaryFolder folder;
    // The idle time is longer than the 15 seconds the search may take, so the game does not end by
    // itself first.
    const fs::path script = folder.WriteFile("idle.txt", "wait 60\n");
    // The game idles in its window until the search has found it (or given up), then gets SIGTERM.
    const fs::path probe = folder.WriteFile("probe.sh",
                                            "\"$1\" --data-dir \"$2\" --script \"$3\" > \"$2.txt\" 2>&1 &\n"
                                            "game=$!\n"
                                            "timeout 15 xdotool search --sync --class \"$4\" > /dev/null\n"
                                            "found=$?\n"
                                            "kill $game; wait $game\n"
                                            "exit $found\n");
    const fs::path output = folder / "output.txt";
    // The probe's four arguments are the binary, the data folder, the script and the class. It
    // exits with the search's own status, 0 for a window found and 124 when the time ran out. The
    // game's output lands beside the data folder in data.txt, hence the two files in the message.
    EXPECT_EQ(
        Shell("xvfb-run -a env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
              "sh '" +
                  probe.string() + "' '" TALLYFERN_BINARY "' '" + (folder / "data").string() + "' '" +
                  script.string() + "' '" + windowClass + "'",
              output),
        0)
        << "no window of class " << windowClass << "\n"
        << ReadFile(output) << ReadFile(folder / "data.txt");
}

}  // namespace
}  // namespace apptest
