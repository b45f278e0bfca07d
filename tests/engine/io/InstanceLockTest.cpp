/*
 * Tests a lock on a folder that admits one holder at a time, with both holders living in the same
 * process. A second attempt is refused while the first object exists, and destroying that object
 * frees the folder. Each attempt is one constructor call whose outcome is read from GetStatus,
 * with Problem printed when an expectation fails.
 */
#include "engine/io/InstanceLock.h"

#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TemporaryFolder folder;
    // Held in an optional so that reset() can destroy the lock midway while the folder stays in
    // place.
    std::optional<InstanceLock> first(std::in_place, folder.Path());
    ASSERT_EQ(first->GetStatus(), InstanceLock::Status::Held) << first->Problem();
    EXPECT_EQ(first->File(), folder / "tallyfern.lock");

    {
        const InstanceLock second(folder.Path());
        EXPECT_EQ(second.GetStatus(), InstanceLock::Status::Busy);
        EXPECT_EQ(second.Holder(), getpid()) << "the refused one can name the holder";
    }
    EXPECT_EQ(InstanceLock(folder.Path()).GetStatus(), InstanceLock::Status::Busy)
        << "a refused attempt leaves the holder's lock in place";

    first.reset();
    EXPECT_EQ(InstanceLock(folder.Path()).GetStatus(), InstanceLock::Status::Held);
}

TEST(InstanceLock, AMissingFolderIsCreatedAndALeftoverFileDoesNotBlock) {
    TemporaryFolder folder;
    const InstanceLock fresh(folder / "data" / "nested");
    EXPECT_EQ(fresh.GetStatus(), InstanceLock::Status::Held) << fresh.Problem();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "nested" / "tallyfern.lock"));

    // What a killed copy leaves behind: the file with its id, and no lock.
    folder.WriteFile("old/tallyfern.lock", "999999999\n");
    const InstanceLock afterCrash(folder / "old");
    EXPECT_EQ(afterCrash.GetStatus(), InstanceLock::Status::Held) << afterCrash.Problem();
    // The comparison covers the whole file, so the new id must replace the nine-digit leftover;
    // writing over it without truncating would leave old digits behind a shorter id.
    EXPECT_EQ(folder.ReadFile("old/tallyfern.lock"), std::to_string(getpid()) + "\n");
}

TEST(InstanceLock, AFolderThatCannotBeMadeFailsWithTheReason) {
    TemporaryFolder folder;
    folder.WriteFile("taken", "a file where the folder should be");
    // A regular file already has this name, so no folder can be made there.
    const InstanceLock lock(folder / "taken");
    EXPECT_EQ(lock.GetStatus(), InstanceLock::Status::Failed);
    EXPECT_NE(lock.Problem().find("cannot create the folder"), std::string::npos) << lock.Problem();
    EXPECT_EQ(lock.Holder(), std::nullopt);
}

}  // namespace
}  // namespace engine
