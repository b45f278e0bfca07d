/*
 * Tests the process-wide store that Prefs() returns and InstallPrefs replaces; both tests finish
 * by installing null so that no later test inherits their values.
 */
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>

#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

TEST(Prefs, InstallingAStoreGivesACleanState) {
    InstallPrefs(PreferenceStore::InMemory());
    Prefs().SetInt("coins", 10);
    EXPECT_EQ(Prefs().GetInt("coins"), 10);

    InstallPrefs(PreferenceStore::InMemory());
    EXPECT_FALSE(Prefs().HasKey("coins"));

    // After a null install, Prefs() must still accept and return values.
    InstallPrefs(nullptr);
    Prefs().SetInt("coins", 3);
    EXPECT_EQ(Prefs().GetInt("coins"), 3);
    InstallPrefs(nullptr);
}

TEST(Prefs, InstalledFileStoreIsTheOneUsed) {
    TemporaryFolder folder;
    InstallPrefs(PreferenceStore::Open(folder / "prefs.db"));
    Prefs().SetString("name", "玩家");
    EXPECT_EQ(Prefs().File(), folder / "prefs.db");
    InstallPrefs(nullptr);  // closes the file before the folder goes

    // The first store is closed, so the name can only come from the file.
    EXPECT_EQ(PreferenceStore::Open(folder / "prefs.db")->GetString("name"), "玩家");
}

}  // namespace
}  // namespace engine
