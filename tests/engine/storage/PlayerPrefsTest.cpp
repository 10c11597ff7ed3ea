/*
 * Checks the static key-value preferences against a real file: exact round trips, types, deletion,
 * and behaviour when the store is closed or its path is blocked. The fixture opens a store in a
 * temporary folder before each test and closes it afterwards, and Reopen forces later reads to
 * come from disk. One test opens a second connection to the same file to see when a write becomes
 * visible. Setters report success as a bool, while getters fall back to the caller's default.
 */
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file_)); }
    void TearDown() override { PlayerPrefs::Close(); }
    // The ASSERT only leaves this helper; the calling test goes on, and its next checks then run
    // against a closed store.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file_));
    }

    // Must stay declared before file_, whose initialiser uses it; members are initialised in
    // declaration order.
    testsupport::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "settings.db";
};

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
    // The explicit length keeps all three bytes; without it the string would stop at the NUL.
    const std::string withNul("a\0b", 3);
    // The quote would end a string literal if the key were pasted into SQL text. Reading the value
    // back under this key shows it is treated as data.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    EXPECT_TRUE(PlayerPrefs::SetInt("Coins", 1234));
    EXPECT_TRUE(PlayerPrefs::SetInt("Min", INT_MIN));
    EXPECT_TRUE(PlayerPrefs::SetFloat("Volume", 0.1f));
    // The smallest positive float is lost by any storage that rounds to a few decimals or flushes
    // subnormals to zero.
    EXPECT_TRUE(PlayerPrefs::SetFloat("Tiny", std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(PlayerPrefs::SetString("Name", "플레이어 ☃"));
    EXPECT_TRUE(PlayerPrefs::SetString("Empty", ""));
    EXPECT_TRUE(PlayerPrefs::SetString("Nul", withNul));
    EXPECT_TRUE(PlayerPrefs::SetString(hostileKey, "still here"));
    EXPECT_TRUE(PlayerPrefs::SetColor("Skin", Color{0.1f, 0.2f, 1.0f / 3.0f, 0.5f}));
    EXPECT_TRUE(PlayerPrefs::SetInt("Coins", 99));  // overwrite keeps the newest

    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 99);
    EXPECT_EQ(PlayerPrefs::GetInt("Min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "플레이어 ☃");
    // HasKey and the unused default together show that a stored empty string is not taken for a
    // missing key.
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Nul"), withNul);
    EXPECT_EQ(PlayerPrefs::GetString(hostileKey), "still here");
    EXPECT_EQ(PlayerPrefs::GetColor("Skin"), (Color{0.1f, 0.2f, 1.0f / 3.0f, 0.5f}));
}

TEST_F(PlayerPrefsTest, EachWriteIsCommittedWhenItReturns) {
    // A second connection sees the value at once: nothing waits in an open transaction or a buffer.
    ASSERT_TRUE(PlayerPrefs::SetInt("HighScore", 7));
    SettingsStore other;
    ASSERT_TRUE(other.Open(file_));
    EXPECT_EQ(other.GetInt(SettingNamespace::Plain, "HighScore"), 7);
    // The same key changes from integer to text, and the other connection must see the new type
    // too.
    ASSERT_TRUE(PlayerPrefs::SetString("HighScore", "seven"));
    EXPECT_EQ(other.GetString(SettingNamespace::Plain, "HighScore"), "seven");
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, ReadingAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    // Alpha is left out here and read back as 1 in the table below.
    PlayerPrefs::SetColor("c", Color{1, 0, 0});
    const Color fallback{0, 1, 0, 1};
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
        Color asColor;
    } cases[] = {
        {"i", 5, -1.0f, "def", fallback},        {"f", -1, 2.5f, "def", fallback},
        {"s", -1, -1.0f, "12", fallback},        {"c", -1, -1.0f, "def", Color{1, 0, 0, 1}},
        {"missing", -1, -1.0f, "def", fallback},
    };
    // Values are not converted between types: i holds 5, yet GetFloat gives -1 and not 5.0, and s
    // holds the text 12, yet GetInt gives -1. Each row therefore has one column that differs from
    // the defaults, and the missing key has none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "def"), c.asString);
        EXPECT_EQ(PlayerPrefs::GetColor(c.key, fallback), c.asColor);
    }
    // Writing another type replaces the old one.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "two");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 42), 42);
    // Deleting a key that does not exist counts as success, so callers need not check first.
    EXPECT_TRUE(PlayerPrefs::DeleteKey("never set"));
    // Reopening shows that the deletion reached the file and not just the open store.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, ClosedStoreGivesDefaultsAndWarnsOnce) {
    // TearDown closes once more after this, so Close has to accept a store that is already closed.
    PlayerPrefs::Close();
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::SetInt("a", 1));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Three calls hit the closed store, but the warning is given for the first alone, which keeps
    // a game that runs without a store from flooding its log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, AFolderInThePlaceOfTheFileIsSetAsideAndAFreshStoreStarted) {
    PlayerPrefs::Close();
    const auto blocked = folder_ / "blocked.db";
    // SQLite cannot open a directory as a database, so Open has to rename it to blocked.db.corrupt
    // before it can create a file under the wanted name.
    std::filesystem::create_directory(blocked);
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(blocked));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(PlayerPrefs::Persistent());
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "blocked.db.corrupt"));
    EXPECT_TRUE(PlayerPrefs::SetInt("x", 9));
    EXPECT_EQ(PlayerPrefs::GetInt("x", 8), 9);
}

}  // namespace
}  // namespace engine
