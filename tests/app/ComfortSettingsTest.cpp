// The settings dialog's music switch and volumes, end to end on the real binary, headless: what the
// player sets is kept for the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

// Builds game scripts from small text pieces, plays them headless, and compares what the game
// shows and stores over several starts. The helpers turn a node's path below the settings card
// into script lines, and each run's verdict is its exit code. Within a test all runs share one
// data folder, so what one start stores is what the next one finds, and the order of the runs
// matters. The first test follows the volumes and the music switch; the second measures dumps
// taken with large text off and on.
constexpr const char* kCard = "UI Root/Pages/SettingsPage/card/rows/";

// The wait gives the game frames in which to act on the tap before the script's next line is
// played.
std::string Tap(const std::string& node) {
    return "tap-node \"" + std::string(kCard) + node + "\"\nwait 0.3\n";
}
std::string Expect(const std::string& node, const std::string& text) {
    return "expect-text \"" + std::string(kCard) + node + "\" \"" + text + "\"\n";
}
std::string ExpectActive(const std::string& node, bool active) {
    return "expect-active \"" + std::string(kCard) + node + "\" " + (active ? "1" : "0") + "\n";
}

TEST(ComfortSettings, MusicAndVolumesSetInTheSettingsAreKeptForTheNextStart) {
    engine::TemporaryFolder folder;
    const std::filesystem::path output = folder / "output.txt";
    const auto data = folder / "data";
    // Every call uses the same data folder and overwrites the same output file; only the script's
    // file name changes. The fixed step is a sixtieth of a second.
    const auto run = [&](const std::string& name, const std::string& script) {
        return RunTallyfern("--headless --fixed-dt 0.0166667 --data-dir '" + data.string() + "' --script '" +
                                folder.WriteFile(name, script).string() + "'",
                            output);
    };
    const std::string toSettings = "wait 0.6\ntap-node \"UI Root/Pages/HomePage/settings_btn\"\nwait 0.8\n";

    // A fresh install: music on, both at full volume, nothing above 100 %.
    std::string first = toSettings + ExpectActive("music_btn/checkmark", true) +
                        Expect("sound_volume/value", "100%") + Expect("music_volume/value", "100%") +
                        Tap("sound_volume/plus") + Expect("sound_volume/value", "100%");
    first += Tap("music_btn") + ExpectActive("music_btn/checkmark", false);
    // Each tap is worth ten points: the sound goes 100, 90, 80, 70, and the music 100, 90, 80 and
    // back to 90, which also tries plus below the upper limit.
    for (int i = 0; i < 3; ++i) first += Tap("sound_volume/minus");
    first += Tap("music_volume/minus") + Tap("music_volume/minus") + Tap("music_volume/plus") +
             Expect("sound_volume/value", "70%") + Expect("music_volume/value", "90%") +
             ExpectActive("sound_btn/checkmark", true) + "quit\n";
    ASSERT_EQ(run("first.txt", first), 0) << first << ReadFile(output);

    // This script taps none of the settings, so the values it expects can only come from what the
    // first run stored.
    const std::string again = toSettings + ExpectActive("music_btn/checkmark", false) +
                              Expect("sound_volume/value", "70%") + Expect("music_volume/value", "90%") +
                              "quit\n";
    ASSERT_EQ(run("again.txt", again), 0) << again << ReadFile(output);

    engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
    // The fallback -1 differs from the stored values expected here, so a missing key fails. For
    // Mute it is the expected answer itself: the sound switch was not tapped, so no value may have
    // been written.
    EXPECT_EQ(engine::Prefs().GetInt("MusicOn", -1), 0);
    EXPECT_NEAR(engine::Prefs().GetFloat("SoundVolume", -1), 0.7f, 1e-5);
    EXPECT_NEAR(engine::Prefs().GetFloat("MusicVolume", -1), 0.9f, 1e-5);
    EXPECT_EQ(engine::Prefs().GetInt("Mute", -1), -1) << "the sound switch is left as it was";
    // Takes the store out of the process-wide preferences before the temporary folder that holds
    // its file goes away.
    engine::InstallPrefs(nullptr);
}

// With large text the board's characters are at least a quarter larger, on the smallest
// board and the largest, and every character stays inside its tile.
TEST(ComfortSettings, LargeTextEnlargesTheBoardsCharactersWithinTheirTiles) {
    engine::TemporaryFolder folder;
    const std::filesystem::path output = folder / "output.txt";
    const auto data = folder / "data";
    // The seed is fixed, so the plain and the large dump of a size come from the same arguments
    // and differ in the setting.
    const auto run = [&](const std::string& arguments) {
        return RunTallyfern(
            "--headless --fixed-dt 0.0166667 --seed 5 --data-dir '" + data.string() + "' " + arguments,
            output);
    };
    const auto board = [&](const std::string& size, const std::string& name) {
        const std::string script = "wait 1.5\ndump \"" + (folder / name).string() + "\"\nquit\n";
        // A fatal ASSERT needs a function returning void, and this lambda returns the dump, hence
        // EXPECT. If the run left no dump, the parse below throws and ends the test.
        EXPECT_EQ(run("--demo challenge --category 动物 --size " + size + " --script '" +
                      folder.WriteFile(name + ".txt", script).string() + "'"),
                  0)
            << ReadFile(output);
        return nlohmann::json::parse(ReadFile(folder / name));
    };
    const auto height = [](const nlohmann::json& dump, const std::string& path) {
        return DumpEntry(dump, path)["rect"]["height"].get<double>();
    };
    const std::string tile = "UI Root/Pages/GamePage/wordSpace/Word[0]";
    for (const std::string size : {"2x2", "8x8"}) {
        SCOPED_TRACE(size);
        const nlohmann::json plain = board(size, "plain" + size + ".json");
        // The tap flips the switch, so the same script turns large text on here and off again at
        // the end of the loop.
        const std::string toggle = "wait 0.6\ntap-node \"UI Root/Pages/HomePage/settings_btn\"\nwait 0.8\n" +
                                   Tap("large_text_btn") + "quit\n";
        ASSERT_EQ(run("--script '" + folder.WriteFile("on" + size + ".txt", toggle).string() + "'"), 0);
        const nlohmann::json large = board(size, "large" + size + ".json");
        // A plain label 40 units high, for example, has to become at least 50 high, and still stay
        // lower than the tile's background.
        EXPECT_GE(height(large, tile + "/label"), 1.25 * height(plain, tile + "/label"));
        EXPECT_LT(height(large, tile + "/label"), height(large, tile + "/bg"));
        // Back to plain text for the next size.
        ASSERT_EQ(run("--script '" + folder.WriteFile("off" + size + ".txt", toggle).string() + "'"), 0);
    }
}

}  // namespace
}  // namespace apptest
