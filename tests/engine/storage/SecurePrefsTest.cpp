/*
 * Checks encrypted strings kept in the same settings file as the plain preferences, in a namespace
 * of their own. Two pieces of static state are involved: the open store and the secrets given to
 * Init, and the fixture sets up both and clears both. Tests write through the encrypting
 * interface, then use a raw store on the same file to read or replace the sealed text beneath it.
 * A value that cannot be opened again must yield the caller's default and one error.
 */
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SecurePrefs.h"
#include "engine/storage/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

constexpr const char* kPassword = "correct horse battery";
constexpr const char* kSalt = "ringblade-salt";

class SecurePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        SecurePrefs::Init(kPassword, kSalt);
    }
    void TearDown() override {
        SecurePrefs::Reset();
        PlayerPrefs::Close();
    }
    // Goes round the decryption through a second connection and returns the text as stored. A
    // missing key gives an empty string, so callers that compare results should also check for
    // that.
    std::string StoredCipherText(const std::string& key) {
        SettingsStore raw;
        EXPECT_TRUE(raw.Open(file_));
        return raw.GetString(SettingNamespace::Encrypted, key).value_or("");
    }
    // Puts any text where a sealed value belongs, replacing what was there; this is how the tests
    // simulate tampering.
    void WriteCipherText(const std::string& key, const std::string& value) {
        SettingsStore raw;
        ASSERT_TRUE(raw.Open(file_));
        ASSERT_TRUE(raw.SetString(SettingNamespace::Encrypted, key, value));
    }

    testsupport::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "settings.db";
};

TEST_F(SecurePrefsTest, RoundTripsAcrossReopenWithoutStoringPlainText) {
    LogCapture log;
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("Token", "secret-value-123"));
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("Blank", ""));
    // Both the store and the secrets are dropped, so the reads below depend on the file and on the
    // same password and salt being given again.
    PlayerPrefs::Close();
    SecurePrefs::Reset();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    SecurePrefs::Init(kPassword, kSalt);

    EXPECT_TRUE(SecurePrefs::HasEncryptedKey("Token"));
    EXPECT_EQ(SecurePrefs::GetEncryptedString("Token"), "secret-value-123");
    EXPECT_EQ(SecurePrefs::GetEncryptedString("Blank", "def"), "");
    EXPECT_EQ(SecurePrefs::GetEncryptedString("Missing", "def"), "def");
    // The encrypted namespace is separate from plain keys of the same name.
    EXPECT_FALSE(PlayerPrefs::HasKey("Token"));
    PlayerPrefs::SetString("Token", "plain");
    EXPECT_EQ(SecurePrefs::GetEncryptedString("Token"), "secret-value-123");

    // Closing the last connection folds SQLite's write-ahead log into the main file, so the search
    // below covers everything written.
    PlayerPrefs::Close();
    const std::string bytes = testsupport::ReadFileBytes(file_);
    EXPECT_EQ(bytes.find("secret-value-123"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SecurePrefsTest, EachWriteUsesAFreshNonce) {
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("a", "same"));
    const std::string first = StoredCipherText("a");
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("a", "same"));
    const std::string second = StoredCipherText("a");
    // Rules out the empty result for a missing key, which would make the comparison below pass for
    // the wrong reason.
    EXPECT_FALSE(first.empty());
    // The key, text and secrets are identical, so only a value new to each write can make the
    // results differ. Without it, equal secrets would be recognisable in the file.
    EXPECT_NE(first, second);
    EXPECT_EQ(SecurePrefs::GetEncryptedString("a"), "same");
}

TEST_F(SecurePrefsTest, WrongSecretsOrTamperingGiveTheDefaultAndOneError) {
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("Token", "secret-value-123"));
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("Other", "another secret"));
    // Kept untouched so that every case can start from the same valid text.
    const std::string sealed = StoredCipherText("Token");
    struct Case {
        const char* name;
        const char* password;
        const char* salt;
        std::function<void()> tamper;
    } cases[] = {
        {"wrong password", "wrong horse", kSalt, [] {}},
        {"wrong salt", kPassword, "other-salt", [] {}},
        {"flipped byte", kPassword, kSalt,
         [&] {
             std::string bad = sealed;
             // An A becomes B and anything else becomes A, so the character always changes but
             // stays in the base64 alphabet. The damage thus gets past decoding and has to be
             // caught when the value is opened.
             bad[bad.size() / 2] = bad[bad.size() / 2] == 'A' ? 'B' : 'A';
             WriteCipherText("Token", bad);
         }},
        {"value moved from another key", kPassword, kSalt,
         [&] { WriteCipherText("Token", StoredCipherText("Other")); }},
        {"not base64", kPassword, kSalt, [this] { WriteCipherText("Token", "%%%"); }},
        {"too short", kPassword, kSalt, [this] { WriteCipherText("Token", "AQID"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's tampering, so each case fails for its own reason only.
        WriteCipherText("Token", sealed);
        // The text moved from Other was sealed with the right password and salt, so its rejection
        // shows that a sealed value is bound to the key it was written under.
        c.tamper();
        // Calling Init again replaces the earlier secrets; no Reset is needed in between.
        SecurePrefs::Init(c.password, c.salt);
        LogCapture log;
        EXPECT_EQ(SecurePrefs::GetEncryptedString("Token", "fallback"), "fallback");
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The error may describe the failure but must not put the password or salt in the log.
        for (const auto& record : log.Records()) {
            EXPECT_EQ(record.message.find(c.password), std::string::npos);
            EXPECT_EQ(record.message.find(c.salt), std::string::npos);
        }
    }
    // With the right secrets and the original text the value opens again, so the failures above
    // came from each case's change.
    SecurePrefs::Init(kPassword, kSalt);
    WriteCipherText("Token", sealed);
    EXPECT_EQ(SecurePrefs::GetEncryptedString("Token"), "secret-value-123");
}

TEST_F(SecurePrefsTest, NothingIsWrittenBeforeInit) {
    // The store stays open, so the refusals below come from the missing secrets alone.
    SecurePrefs::Reset();
    LogCapture log;
    EXPECT_FALSE(SecurePrefs::SetEncryptedString("a", "b"));
    EXPECT_FALSE(SecurePrefs::HasEncryptedKey("a"));
    // Two calls fail but one error is logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SecurePrefsTest, DeleteAllRemovesEncryptedKeysToo) {
    ASSERT_TRUE(SecurePrefs::SetEncryptedString("a", "b"));
    // One plain call clears both namespaces, so a full reset leaves no sealed values behind.
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_FALSE(SecurePrefs::HasEncryptedKey("a"));
}

}  // namespace
}  // namespace engine
