/*
 * Checks the preference store from the outside: typed reads and writes, deletion, persistence, and
 * what happens when the file is damaged or cannot be opened. Most persistence checks write through
 * one store, close it and read through a second one, because values read from the store that wrote
 * them would not prove that they reached the file. Damaged files are expected to be moved aside
 * unchanged and replaced by a working store, while a path that cannot be opened must stay
 * untouched and leave the store in memory.
 */
#include "engine/io/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

using namespace std::string_literals;

// The files directly in `folder` whose names match `pattern`.
std::vector<std::filesystem::path> FilesMatching(const TemporaryFolder& folder, const std::string& pattern) {
    // The pattern has to match the whole file name, so a `-wal` or `-shm` companion is left out
    // unless the pattern allows for it. Sorting makes the result independent of the directory
    // order.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (std::regex_match(entry.path().filename().string(), std::regex(pattern)))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every file and folder below `folder`, with the bytes of the files.
std::map<std::filesystem::path, std::string> Snapshot(const TemporaryFolder& folder) {
    // Comparing two of these maps reveals an added, removed or changed entry anywhere below the
    // folder. Folders get a fixed text as their value, so empty ones count as well.
    std::map<std::filesystem::path, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        entries[entry.path()] = entry.is_regular_file() ? folder.ReadFile(entry.path()) : "(folder)";
    }
    return entries;
}

// Eight digits, a hyphen and six digits, with nothing after them. A test that expects a longer
// name has to append its own suffix to the pattern.
const std::string kDamagedName = R"(prefs\.db\.damaged-\d{8}-\d{6})";

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so the folder has to come before the
    // path built from it. Each test gets a new fixture and with it a folder of its own.
    TemporaryFolder folder_;
    const std::filesystem::path file_ = folder_ / "prefs.db";
};

TEST_F(PreferenceStoreTest, ReadsGiveTheStoredValueOnlyForItsOwnType) {
    // Each case is read back as all three types. A result equal to the default means that the key
    // holds nothing of that type: the string "42" is not converted, so GetInt still gives 7.
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
        std::string asString;
        std::int32_t asInt;
        float asFloat;
    };
    // Every read passes the defaults "default", 7 and 1.5.
    const Case cases[] = {
        {"missing key", [](PreferenceStore&) {}, "default", 7, 1.5f},
        {"string", [](PreferenceStore& s) { s.SetString("k", "text"); }, "text", 7, 1.5f},
        {"empty string", [](PreferenceStore& s) { s.SetString("k", ""); }, "", 7, 1.5f},
        {"numeric string", [](PreferenceStore& s) { s.SetString("k", "42"); }, "42", 7, 1.5f},
        {"int", [](PreferenceStore& s) { s.SetInt("k", -42); }, "default", -42, 1.5f},
        {"zero int", [](PreferenceStore& s) { s.SetInt("k", 0); }, "default", 0, 1.5f},
        {"float", [](PreferenceStore& s) { s.SetFloat("k", 0.1f); }, "default", 7, 0.1f},
        {"int overwritten by string",
         [](PreferenceStore& s) {
             // The key is first written with one type and then with another. The second write must
             // replace the type too, so the integer read falls back to its default instead of
             // finding the old 3.
             s.SetInt("k", 3);
             s.SetString("k", "now text");
         },
         "now text", 7, 1.5f},
        {"string overwritten by float",
         [](PreferenceStore& s) {
             s.SetString("k", "text");
             s.SetFloat("k", 2.5f);
         },
         "default", 7, 2.5f},
        {"float overwritten by int",
         [](PreferenceStore& s) {
             s.SetFloat("k", 2.5f);
             s.SetInt("k", 9);
         },
         "default", 9, 1.5f},
        {"deleted",
         [](PreferenceStore& s) {
             s.SetInt("k", 9);
             s.DeleteKey("k");
         },
         "default", 7, 1.5f},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own file. They share the key "k", so in a common file
        // the missing key case and the type checks would see values left by earlier cases.
        auto store = PreferenceStore::Open(folder_ / ("case" + std::to_string(run++) + ".db"));
        c.write(*store);
        EXPECT_EQ(store->GetString("k", "default"), c.asString);
        EXPECT_EQ(store->GetInt("k", 7), c.asInt);
        EXPECT_EQ(store->GetFloat("k", 1.5f), c.asFloat);
    }
}

TEST_F(PreferenceStoreTest, DefaultsWhenNoneIsGiven) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.f);
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    LogCapture capture;
    auto store = PreferenceStore::Open(file_);
    store->SetString("a", "1");
    store->SetInt("b", 2);
    store->SetFloat("c", 3.f);
    EXPECT_TRUE(store->HasKey("a") && store->HasKey("b") && store->HasKey("c"));
    // Keys are case-sensitive.
    EXPECT_FALSE(store->HasKey("A"));

    store->DeleteKey("b");
    // Deleting an unknown key is allowed and must not log an error, which the count at the end of
    // the test confirms.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("a") && store->HasKey("c"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a") || store->HasKey("c"));
    store->SetInt("b", 5);
    EXPECT_EQ(store->GetInt("b"), 5);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningTheFile) {
    // The `s` suffix builds a string of 12 characters including the zero byte. A plain literal
    // turned into a string would stop at "before", and the test would no longer show that lengths
    // are kept.
    const std::string withNul = "before\0after"s;
    const std::string longText(100'000, 'z');
    {
        // The block ends the life of the first store, so all the reads below come from a newly
        // opened one. The empty string is used as a key here and has to work like any other.
        auto store = PreferenceStore::Open(file_);
        EXPECT_FALSE(store->IsInMemory());
        store->SetString("关卡/名称", "字林奇旅：第一关，开始！");
        store->SetString("emoji", "🀄 麻将");
        store->SetString("nul", withNul);
        store->SetString("long", longText);
        store->SetString("", "empty key");
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("third", 1.f / 3.f);
        store->SetFloat("infinite", -std::numeric_limits<float>::infinity());
        store->SetString("overwritten", "old");
        store->SetString("overwritten", "新");
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    auto store = PreferenceStore::Open(file_);
    EXPECT_EQ(store->GetString("关卡/名称"), "字林奇旅：第一关，开始！");
    EXPECT_EQ(store->GetString("emoji"), "🀄 麻将");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("long"), longText);
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    // The floats are compared exactly and not within a tolerance: the smallest denormal must not
    // become zero, and a third must come back without rounding.
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("third"), 1.f / 3.f);
    EXPECT_EQ(store->GetFloat("infinite"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("overwritten"), "新");
    EXPECT_FALSE(store->HasKey("deleted"));
}

TEST_F(PreferenceStoreTest, NanIsRefusedAndThePreviousValueKept) {
    auto store = PreferenceStore::InMemory();
    store->SetFloat("volume", 0.8f);
    // Capturing starts after the valid write, so the error can only stem from the NaN. SQLite
    // turns a bound NaN into NULL, so it could not be read back as the number that was set.
    LogCapture capture;
    store->SetFloat("volume", std::nanf(""));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "volume"));
    EXPECT_EQ(store->GetFloat("volume"), 0.8f);
}

// Overwrites a stretch of the file in place.
void Scribble(const std::filesystem::path& file, std::size_t offset, std::size_t length) {
    // The file must already exist, since `in` together with `out` neither creates nor truncates
    // it.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(offset));
    const std::string junk(length, '\xA5');
    stream.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Gives the same bytes for the same size on each run, so a failure can be repeated. The sequence
// starts 13, 151, 38 and thus does not begin like an SQLite database, whose first byte is the
// letter S.
std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideWholeAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const TemporaryFolder&, const std::filesystem::path&)> damage;
        // Whether a -wal was there: it must move along and keep its bytes (the -shm, only an index that
        // SQLite rebuilds from the -wal, just has to move).
        bool hadWal;
    };
    const Case cases[] = {
        {"garbage", [](const TemporaryFolder& f, const auto& db) { f.WriteFile(db, Garbage(5000)); }, false},
        {"garbage with -wal and -shm",
         [](const TemporaryFolder& f, const auto& db) {
             f.WriteFile(db, Garbage(8192));
             f.WriteFile(db.string() + "-wal", "wal bytes");
             f.WriteFile(db.string() + "-shm", "shm bytes");
         },
         true},
        {"a store with trashed pages",
         [](const TemporaryFolder&, const auto& db) {
             {
                 auto store = PreferenceStore::Open(db);
                 for (int n = 0; n < 500; ++n)
                     store->SetString("key " + std::to_string(n), std::string(100, 'v'));
             }  // the last connection to close folds the -wal back into the file
             // With pages of 4096 bytes this covers 4104 to 7104, inside the second page, and
             // leaves the file header in the first page readable. The damage therefore shows up in
             // the content, not in the file type.
             Scribble(db, 4096 + 8, 3000);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto db = folder / "prefs.db";
        c.damage(folder, db);
        // The bytes are taken before opening, as the reference for the file that is moved aside.
        // The log's bytes are compared only where `hadWal` says that there was one.
        const std::string damagedBytes = folder.ReadFile(db);
        const std::string walBytes = folder.ReadFile(db.string() + "-wal");

        LogCapture capture;
        auto store = PreferenceStore::Open(db);

        // The damage is announced by a single error, which names both the original path and the
        // place the file was moved to.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, db.string() + " is damaged"));
        const auto aside = FilesMatching(folder, kDamagedName);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, aside[0].string()));
        EXPECT_EQ(folder.ReadFile(aside[0]), damagedBytes);
        if (c.hadWal) {
            EXPECT_TRUE(std::filesystem::exists(aside[0].string() + "-shm"));
            EXPECT_EQ(folder.ReadFile(aside[0].string() + "-wal"), walBytes);
        }

        EXPECT_FALSE(store->IsInMemory());
        EXPECT_FALSE(store->HasKey("key 1"));
        store->SetString("after", "重新开始");
        // The store is closed so that the next line proves the replacement file itself is usable.
        store.reset();
        EXPECT_EQ(PreferenceStore::Open(db)->GetString("after"), "重新开始");
    }
}

TEST_F(PreferenceStoreTest, SecondDamageKeepsBothDamagedFiles) {
    folder_.WriteFile(file_, Garbage(3000));
    // The returned store is dropped at once, which closes the file before the next garbage is
    // written over it.
    PreferenceStore::Open(file_);
    folder_.WriteFile(file_, Garbage(6000));
    PreferenceStore::Open(file_);

    // The two openings follow each other so quickly that both names may get the same digits. The
    // optional suffix allows for a further number that keeps the second file from replacing the
    // first.
    const auto aside = FilesMatching(folder_, kDamagedName + "(-\\d+)?");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::size_t> sizes = {std::filesystem::file_size(aside[0]),
                                      std::filesystem::file_size(aside[1])};
    // The names do not tell which damage came first, so the files are recognised by their sizes,
    // put in a fixed order.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3000, 6000}));
}

TEST_F(PreferenceStoreTest, FileThatCannotBeOpenedIsLeftAloneAndTheStoreLivesInMemory) {
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::function<void(const TemporaryFolder&, const std::filesystem::path&)> prepare;
        std::string message;  // a fragment of SQLite's explanation
    };
    // Neither case is damage, so nothing may be set aside. In the first, writing `inside.txt`
    // below `prefs.db` makes that path a folder, which SQLite cannot open as a database. In the
    // second, the parent is missing, and SQLite does not create folders.
    const Case cases[] = {
        {"a folder in the way", "prefs.db",
         [](const TemporaryFolder& f, const auto& db) { f.WriteFile(db / "inside.txt", "keep me"); },
         "unable to open"},
        {"a missing parent folder", "missing/prefs.db", [](const TemporaryFolder&, const auto&) {},
         "unable to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto db = folder / c.file;
        c.prepare(folder, db);
        // Taken after the preparation and compared again after a write to the store. This catches
        // a moved folder, a newly created parent and stray files left by the failed opening.
        const auto before = Snapshot(folder);

        LogCapture capture;
        auto store = PreferenceStore::Open(db);

        EXPECT_TRUE(capture.Contains(LogLevel::Error, db.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_TRUE(store->LosesChanges());
        store->SetString("still", "works");
        EXPECT_EQ(store->GetString("still"), "works");
        EXPECT_EQ(Snapshot(folder), before);
    }
}

}  // namespace
}  // namespace engine
