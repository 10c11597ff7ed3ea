/*
 * Damages settings files in many ways and checks that opening a store recovers: the damaged item
 * is renamed with a .corrupt suffix, one error is logged, and a working store takes its place.
 * Helpers build real, foreign or broken databases through the store, through raw SQLite and by
 * patching bytes. Most tests then hand over to one fixture method that opens the file and compares
 * the copy set aside with the original. Others check that readable rows are carried over and that
 * earlier copies survive.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <string>

namespace engine {
namespace {

constexpr auto kPlain = SettingNamespace::Plain;

using testsupport::ReadFileBytes;

// A failed ASSERT returns from this helper only, so the calling test carries on; the same holds
// for the other void helpers here.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFileBytes(file, bytes)) << file;
}

std::string Garbage(std::size_t size, std::uint64_t seed) {
    // The fixed seed gives the same bytes on each run, so a failing case can be repeated.
    RandomStream random(seed);
    std::string out(size, '\0');
    for (auto& c : out)
        c = static_cast<char>(random.NextUInt() & 0xFF);
    return out;
}

// A real store with enough rows to span many pages, closed cleanly (so the WAL is checkpointed away).
void WriteRealStore(const std::filesystem::path& file) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    // 400 values of 300 characters make 120,000 bytes, well above the 65,536 checked below. The
    // letter repeats every 26 keys, so key0 and key26 both hold a's; the test of kept rows
    // rebuilds the values with this same formula.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(store.SetString(kPlain, "key" + std::to_string(i),
                                    std::string(300, static_cast<char>('a' + i % 26))));
    }
    store.Close();
    ASSERT_GT(std::filesystem::file_size(file), 64u * 1024u);
}

void WriteForeignDatabase(const std::filesystem::path& file) {
    // A valid database with a prefs table whose columns are not the store's own, so it opens
    // without trouble and can be rejected only by looking at its layout.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A real store whose rows all still read but whose integrity check fails: the pages of a dropped
// table sit on the free list, and the free list's first page claims far more entries than it holds.
void WriteStoreWithBrokenFreeList(const std::filesystem::path& file) {
    WriteRealStore(file);
    // The store is already closed, so this connection has the file to itself and the bytes read
    // later are complete.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // 200 rows of 900 random bytes fill about 180,000 bytes of pages, and dropping the table hands
    // those pages to the free list. The settings rows lie in other pages and are not touched.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE scratch (v); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < 200) INSERT INTO scratch SELECT randomblob(900) FROM n; "
                     "DROP TABLE scratch;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    std::string bytes = ReadFileBytes(file);
    // SQLite stores header numbers big-endian. The cast to unsigned char matters where char is
    // signed: a byte of 0xFF would otherwise widen to -1 and set all the higher bits.
    const auto be32 = [&bytes](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    // The page size is the two bytes at offset 16, so the shift discards the two read after them:
    // 0x1000 gives 4096. A stored 1 stands for 65536, which does not fit in two bytes.
    const std::uint32_t pageSize = (be32(16) >> 16) == 1 ? 65536u : (be32(16) >> 16);
    // Offset 32 holds the page number of the first free-list page, or 0 when the list is empty.
    const std::uint32_t trunk = be32(32);
    ASSERT_GT(trunk, 0u) << "the dropped table left no free pages";
    // Pages are numbered from 1, and the entry count follows a four-byte link to the next list
    // page. With 4096-byte pages, page 31 starts at 122,880 and its count is at 122,884.
    const std::size_t count = (trunk - 1) * static_cast<std::size_t>(pageSize) + 4;
    // Claims 65,535 entries, while even a 65,536-byte page has room for fewer than 16,384
    // four-byte numbers. The explicit length is needed because the literal starts with NUL bytes.
    bytes.replace(count, 4, std::string("\x00\x00\xff\xff", 4));
    WriteAll(file, bytes);
}

class SettingsCorruptionTest : public ::testing::Test {
  protected:
    // Opening must move the broken file aside byte for byte, log one error naming it, and give a
    // working store in its place.
    void ExpectMovedAside(const std::filesystem::path& aside) {
        // Read before Open, which moves the file away.
        const std::string original = ReadFileBytes(file_);
        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(file_));
        const auto errors = log.Messages(LogLevel::Error);
        // Has to be an ASSERT, since the lines below index the first error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        ASSERT_TRUE(std::filesystem::exists(aside));
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
        EXPECT_TRUE(ReadFileBytes(aside) == original) << "the copy moved aside differs from the broken file";
        EXPECT_TRUE(store.SetInt(kPlain, "fresh", 1));
        // Opening a second time shows that the replacement is a sound file on disk: the value is
        // still there and the error count stays at one, so nothing was set aside again.
        store.Close();
        ASSERT_TRUE(store.Open(file_));
        EXPECT_EQ(store.GetInt(kPlain, "fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }

    // Declared first because both paths below are built from it, and members are initialised in
    // order.
    testsupport::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "settings.db";
    std::filesystem::path aside_ = folder_ / "settings.db.corrupt";
};

TEST_F(SettingsCorruptionTest, BrokenFilesAreMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"random bytes", [](const auto& f) { WriteAll(f, Garbage(8192, 1)); }},
        {"short text", [](const auto& f) { WriteAll(f, "this is not a settings file\n"); }},
        {"header only",
         [](const auto& f) { WriteAll(f, std::string("SQLite format 3\0", 16) + Garbage(200, 2)); }},
        {"truncated store",
         [](const auto& f) {
             WriteRealStore(f);
             // The header still states the full number of pages while half of them are gone.
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"scrambled pages",
         [](const auto& f) {
             WriteRealStore(f);
             std::string bytes = ReadFileBytes(f);
             const std::string noise = Garbage(bytes.size() / 2, 3);
             // The noise is half the file's length and starts at 8192, so in a file of over 64 KiB
             // it ends before the last byte and the size stays the same. The header remains
             // intact, and the damage shows only in the later pages.
             bytes.replace(8192, noise.size(), noise);
             WriteAll(f, bytes);
         }},
        {"another program's database", [](const auto& f) { WriteForeignDatabase(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names must be free for each case. A copy left by the previous one would push the
        // next to settings.db.corrupt.1, and the expected path would be wrong.
        std::filesystem::remove(file_);
        std::filesystem::remove(aside_);
        c.make(file_);
        ExpectMovedAside(aside_);
    }
}

TEST_F(SettingsCorruptionTest, RowsThatStillReadAreKeptInTheFreshStore) {
    WriteStoreWithBrokenFreeList(file_);
    {
        SettingsStore probe;
        // Takes in the error this first open is bound to log. That open does the recovery, and the
        // store opened afterwards reads its result.
        LogCapture quiet;
        ASSERT_TRUE(probe.Open(file_));
        ASSERT_TRUE(std::filesystem::exists(aside_)) << "the damage must fail the integrity check";
        probe.Close();
    }
    // Every key set by WriteRealStore is in the fresh store, with its value and its type.
    SettingsStore store;
    ASSERT_TRUE(store.Open(file_));
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.GetString(kPlain, "key" + std::to_string(i)),
                  std::string(300, static_cast<char>('a' + i % 26)));
    }
    // Asking for an integer finds nothing, so the row was carried over as text.
    EXPECT_EQ(store.GetInt(kPlain, "key1"), std::nullopt) << "a row keeps its type";
}

TEST_F(SettingsCorruptionTest, TheErrorLineCountsTheRowsKept) {
    WriteStoreWithBrokenFreeList(file_);
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(file_));
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The 400 is the number of rows WriteRealStore writes; change one and the other must follow.
    EXPECT_NE(errors[0].find("the 400 of its settings that still read"), std::string::npos) << errors[0];
    EXPECT_TRUE(store.Persistent());
}

TEST_F(SettingsCorruptionTest, SomethingOtherThanAFileIsSetAsideLikeADamagedStore) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"directory",
         [](const auto& f) {
             // The file inside shows at the end of the test that the directory was moved whole,
             // not emptied or recreated.
             std::filesystem::create_directory(f);
             WriteAll(f / "inside", "kept");
         }},
        {"fifo", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind gets its own folder, so both can use the plain .corrupt name without running
        // into each other.
        const auto place = folder_ / c.name;
        std::filesystem::create_directory(place);
        const auto file = place / "settings.db";
        const auto aside = place / "settings.db.corrupt";
        c.make(file);
        // Reads the type without opening the item or following a link. Opening a fifo to read
        // would block until a writer came.
        const auto type = std::filesystem::symlink_status(file).type();
        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(file)) << "must neither fail nor wait for a writer";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), type) << "set aside as it was";
        EXPECT_TRUE(store.Persistent());
        EXPECT_TRUE(store.SetInt(kPlain, "fresh", 2));
        store.Close();
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
    EXPECT_EQ(ReadFileBytes(folder_ / "directory" / "settings.db.corrupt" / "inside"), "kept");
}

TEST_F(SettingsCorruptionTest, EarlierCopiesAreKeptAndJournalsMoveAlong) {
    // With .corrupt and .corrupt.1 both taken, the next free name is .corrupt.2, and neither older
    // copy may be overwritten.
    WriteAll(aside_, "first broken copy");
    WriteAll(folder_ / "settings.db.corrupt.1", "second broken copy");
    WriteAll(file_, Garbage(4096, 4));
    // The log belongs to the broken file, so it must not stay beside the fresh store. It moves
    // under the new name with its -wal ending, which keeps the pair together.
    WriteAll(folder_ / "settings.db-wal", "stale log of the broken file");
    ExpectMovedAside(folder_ / "settings.db.corrupt.2");
    EXPECT_EQ(ReadFileBytes(aside_), "first broken copy");
    EXPECT_EQ(ReadFileBytes(folder_ / "settings.db.corrupt.1"), "second broken copy");
    EXPECT_EQ(ReadFileBytes(folder_ / "settings.db.corrupt.2-wal"), "stale log of the broken file");
}

TEST_F(SettingsCorruptionTest, EmptyFileIsKeptAsideToo) {
    // SQLite itself would accept a zero-length file as a new database, but the store treats it as
    // damaged, so the loss of its settings is reported.
    WriteAll(file_, "");
    ExpectMovedAside(aside_);
}

}  // namespace
}  // namespace engine
