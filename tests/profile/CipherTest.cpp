/*
 * Pins the text cipher from its lowest layer up. DesCbc is held to published DES vectors,
 * engine::Base64 to fixed pairs, and DESEncoder, which stacks both, to round trips and failure
 * texts. DESEncoder::Encrypt turns text into CBC cipher, then Base64, then Base64 again, and
 * Decrypt undoes these steps in reverse. The two lower layers answer bad input with an empty
 * optional, while DESEncoder::Decrypt returns a fixed literal, so its callers have to compare
 * against kDecryptFailed.
 */
#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "profile/DESEncoder.h"
#include "profile/DesCbc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Base64;
using Zanth::Helper::DesCbc;
using Zanth::Helper::DESEncoder;

// Hex digits, spaces between groups allowed.
std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::string digits(hex);
    std::erase(digits, ' ');
    std::vector<std::uint8_t> out;
    // A last digit without a partner is dropped: "abc" gives the one byte 0xab. The bound i + 1 <
    // size also holds for empty text, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Takes at most 16 digits, the 8 bytes of a block, since std::copy does not check the room in out.
// Fewer digits leave zeros at the end.
DesCbc::Block Block(std::string_view hex) {
    const auto bytes = Hex(hex);
    DesCbc::Block out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

const DesCbc::Block kFipsKey = Block("0123456789abcdef");
const DesCbc::Block kFipsIv = Block("1234567890abcdef");

TEST(DesCbcTest, MatchesPublishedVectors) {
    // A zero vector makes the first CBC block plain ECB: the FIPS 81 ECB example, then one padding block.
    const auto ecb = DesCbc::Encrypt(kFipsKey, DesCbc::Block{}, Bytes("Now is t"));
    // Eight bytes fill a block exactly and padding is still added, so the cipher is 16 bytes long,
    // not 8.
    ASSERT_EQ(ecb.size(), 16u);
    EXPECT_EQ(std::vector<std::uint8_t>(ecb.begin(), ecb.begin() + 8), Hex("3fa40e8a984d4815"));

    const std::vector<std::uint8_t> cbcExpected =
        Hex("e5c7cdde872bf27c 43e934008c389c0f 683788499a7c05f6 62c16a27e4fcf277");
    EXPECT_EQ(DesCbc::Encrypt(kFipsKey, kFipsIv, Bytes("Now is the time for all ")), cbcExpected);
    EXPECT_EQ(DesCbc::Encrypt(kFipsKey, kFipsIv, {}), Hex("c21106448c1e13c5"));

    // The vector is not consumed: the same call twice gives the same text.
    EXPECT_EQ(DesCbc::Encrypt(kFipsKey, kFipsIv, Bytes("Now is the time for all ")), cbcExpected);
    EXPECT_EQ(DesCbc::Decrypt(kFipsKey, kFipsIv, cbcExpected), Bytes("Now is the time for all "));
    // Empty text comes back as an optional that holds no bytes, which is not the same as the empty
    // optional of a refusal.
    EXPECT_EQ(DesCbc::Decrypt(kFipsKey, kFipsIv, Hex("c21106448c1e13c5")), std::vector<std::uint8_t>{});
}

// The 24 bytes of text give just 32 of cipher, so there is no room for a checksum: damage shows by
// the length or by the padding in the last block. Cut to 24 bytes, the text ends in a space, 0x20
// or 32, which is too large to be a padding length for 8-byte blocks.
TEST(DesCbcTest, DecryptRefusesBrokenCipherText) {
    const std::vector<std::uint8_t> good =
        Hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277");
    const struct {
        const char* what;
        std::vector<std::uint8_t> cipher;
        DesCbc::Block key;
    } cases[] = {
        {"empty", {}, kFipsKey},
        {"not whole blocks", std::vector<std::uint8_t>(good.begin(), good.end() - 1), kFipsKey},
        {"truncated to the unpadded blocks", std::vector<std::uint8_t>(good.begin(), good.end() - 8),
         kFipsKey},
        {"other key", good, Block("133457799bbcdff1")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DesCbc::Decrypt(c.key, kFipsIv, c.cipher).has_value()) << c.what;
}

TEST(Base64Test, Rfc4648Vectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Base64::Encode(std::string_view(c.plain)), c.encoded);
        EXPECT_EQ(engine::Base64::Decode(c.encoded), Bytes(c.plain)) << c.encoded;
    }
}

TEST(Base64Test, DecodeRefusesWhatIsNotBase64) {
    for (const char* text : {"Zg", "Zg=", "Z", "Zm9v!", "Zm9v YmFy?", "é", "Zg==Zg", "===="})
        EXPECT_FALSE(engine::Base64::Decode(text).has_value()) << text;
}

TEST(DESEncoderTest, RoundTripsAnyText) {
    // The last text needs its explicit length of 10; built from the bare literal it would stop at
    // the nul, after three bytes.
    const std::string cases[] = {"",
                                 "Player 1a2b",
                                 "{\"CoinCount\":300}",
                                 "플레이어 이름",
                                 "🗡️🛡️ ring 🔥",
                                 std::string("nul\0inside", 10)};
    for (const std::string& text : cases) {
        const std::string stored = DESEncoder::Encrypt(text);
        EXPECT_NE(stored, DESEncoder::kEncryptFailed);
        // Base64 of Base64: the inner text is itself Base64, and the cipher a whole number of blocks.
        const auto inner = engine::Base64::Decode(stored);
        ASSERT_TRUE(inner.has_value());
        const auto cipher = engine::Base64::Decode(std::string(inner->begin(), inner->end()));
        ASSERT_TRUE(cipher.has_value());
        // Padding adds 1 to 8 bytes: the 11 bytes of "Player 1a2b" give (11 / 8 + 1) * 8 = 16, and
        // empty text gives 8.
        EXPECT_EQ(cipher->size(), (text.size() / 8 + 1) * 8) << "text of " << text.size() << " bytes";
        EXPECT_EQ(DESEncoder::Decrypt(stored), text);
    }
}

TEST(DESEncoderTest, FailureLiteralsUseANoBreakSpace) {
    // The literal is split because a hex escape takes as many hex digits as follow it: joined, the
    // F of "Failed!" would become part of \xA0.
    EXPECT_EQ(DESEncoder::kEncryptFailed,
              "Encrypt\xC2\xA0"
              "Failed!");
    EXPECT_EQ(DESEncoder::kDecryptFailed,
              "Decrypt\xC2\xA0"
              "Failed!");
}

TEST(DESEncoderTest, DecryptFailsQuietlyOnTextItCannotRead) {
    const std::string once = engine::Base64::Encode(std::string_view("not a cipher text"));
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not Base64", "{\"CoinCount\":300}"},
        {"Base64 once only", engine::Base64::Encode(DesCbc::Encrypt(kFipsKey, kFipsIv, Bytes("x")))},
        {"inner text not Base64", once},
        {"cipher of no whole block",
         engine::Base64::Encode(engine::Base64::Encode(Hex("e5c7cdde872bf27c43")))},
    };
    engine::LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(DESEncoder::Decrypt(c.text), DESEncoder::kDecryptFailed) << c.what;
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
