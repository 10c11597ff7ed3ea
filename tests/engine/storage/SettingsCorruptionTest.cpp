#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace engine {
namespace {

constexpr auto kPlain = SettingNamespace::Plain;

using testsupport::ReadFileBytes;

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFileBytes(file, bytes)) << file;
}

std::string Garbage(std::size_t size, std::uint64_t seed) {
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
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(store.SetString(kPlain, "key" + std::to_string(i),
                                    std::string(300, static_cast<char>('a' + i % 26))));
    }
    store.Close();
    ASSERT_GT(std::filesystem::file_size(file), 64u * 1024u);
}

void WriteForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class SettingsCorruptionTest : public ::testing::Test {
  protected:
    // Opening must move the broken file aside byte for byte, log one error naming it, and give a
    // working empty store in its place.
    void ExpectMovedAside(const std::filesystem::path& aside) {
        const std::string original = ReadFileBytes(file_);
        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(file_));
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_TRUE(ReadFileBytes(aside) == original) << "the copy moved aside differs from the broken file";
        EXPECT_FALSE(store.HasKey(kPlain, "key1"));
        EXPECT_TRUE(store.SetInt(kPlain, "fresh", 1));
        store.Close();
        ASSERT_TRUE(store.Open(file_));
        EXPECT_EQ(store.GetInt(kPlain, "fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }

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
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"scrambled pages",
         [](const auto& f) {
             WriteRealStore(f);
             std::string bytes = ReadFileBytes(f);
             const std::string noise = Garbage(bytes.size() / 2, 3);
             bytes.replace(8192, noise.size(), noise);
             WriteAll(f, bytes);
         }},
        {"another program's database", [](const auto& f) { WriteForeignDatabase(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file_);
        std::filesystem::remove(aside_);
        c.make(file_);
        ExpectMovedAside(aside_);
    }
}

TEST_F(SettingsCorruptionTest, EarlierCopiesAreKeptAndJournalsMoveAlong) {
    WriteAll(aside_, "first broken copy");
    WriteAll(folder_ / "settings.db.corrupt.1", "second broken copy");
    WriteAll(file_, Garbage(4096, 4));
    WriteAll(folder_ / "settings.db-wal", "stale log of the broken file");
    ExpectMovedAside(folder_ / "settings.db.corrupt.2");
    EXPECT_EQ(ReadFileBytes(aside_), "first broken copy");
    EXPECT_EQ(ReadFileBytes(folder_ / "settings.db.corrupt.1"), "second broken copy");
    EXPECT_EQ(ReadFileBytes(folder_ / "settings.db.corrupt.2-wal"), "stale log of the broken file");
}

TEST_F(SettingsCorruptionTest, EmptyFileIsKeptAsideToo) {
    WriteAll(file_, "");
    ExpectMovedAside(aside_);
}

}  // namespace
}  // namespace engine
