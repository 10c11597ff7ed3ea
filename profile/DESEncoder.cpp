/*
 * Turns text into its enciphered, twice Base64-encoded form and back, using a key and vector fixed
 * at build time. The compiler parses and checks both settings, so a malformed one or a weak key
 * stops the build. At run time Decrypt undoes the steps of Encrypt in reverse order. Both report
 * failure through a fixed text instead of an exception.
 */
#include "profile/DESEncoder.h"

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"

#include <array>
#include <exception>
#include <span>

#if !defined(RINGBLADE_DES_KEY) || !defined(RINGBLADE_DES_IV)
#error "RINGBLADE_DES_KEY and RINGBLADE_DES_IV must be given by the build (16 hex digits each)"
#endif

namespace Zanth::Helper {
namespace {

consteval int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw "build setting is not hexadecimal";  // a compile error: this only runs at compile time
}

consteval DesCbc::Block ParseBlock(std::string_view hex) {
    if (hex.size() != 2 * DesCbc::kBlockSize)
        throw "build setting must be 16 hex digits";
    DesCbc::Block out{};
    // Two digits make one byte, high digit first: "2A" gives 2 * 16 + 10 = 42.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    return out;
}

// The four weak and twelve semi-weak DES keys, which make enciphering its own inverse or pair up.
// The low bit of each byte is parity, which DES ignores.
consteval bool IsWeakKey(const DesCbc::Block& key) {
    constexpr std::array<std::string_view, 16> kWeak = {
        "0101010101010101", "FEFEFEFEFEFEFEFE", "E0E0E0E0F1F1F1F1", "1F1F1F1F0E0E0E0E",
        "01FE01FE01FE01FE", "FE01FE01FE01FE01", "1FE01FE00EF10EF1", "E01FE01FF10EF10E",
        "01E001E001F101F1", "E001E001F101F101", "1FFE1FFE0EFE0EFE", "FE1FFE1FFE0EFE0E",
        "011F011F010E010E", "1F011F010E010E01", "E0FEE0FEF1FEF1FE", "FEE0FEE0FEF1FEF1"};
    for (const std::string_view weak : kWeak) {
        const DesCbc::Block w = ParseBlock(weak);
        bool same = true;
        // Masking with 0xFE clears the parity bit, so 0x00 and 0x01 count as the same byte; all
        // eight bytes have to match.
        for (std::size_t i = 0; i < key.size(); ++i)
            same = same && (key[i] & 0xFE) == (w[i] & 0xFE);
        if (same)
            return true;
    }
    return false;
}

constexpr DesCbc::Block kBuildKey = ParseBlock(RINGBLADE_DES_KEY);
constexpr DesCbc::Block kBuildIv = ParseBlock(RINGBLADE_DES_IV);
static_assert(!IsWeakKey(kBuildKey), "RINGBLADE_DES_KEY is a weak DES key; choose another");

// The view copies nothing, so the text has to outlive it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view Text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// Copied from compile-time constants, hence ready before the constructors of other static objects
// run.
const DesCbc::Block DESEncoder::Key = kBuildKey;
const DesCbc::Block DESEncoder::Keys = kBuildIv;

std::string DESEncoder::Encrypt(std::string_view encryptString) {
    try {
        // Padding adds 1 to 8 bytes: 5 bytes of text become one block, 8 bytes become two.
        const std::vector<std::uint8_t> cipher = DesCbc::Encrypt(Key, Keys, Bytes(encryptString));
        return engine::Base64::Encode(engine::Base64::Encode(cipher));
    } catch (const std::exception& e) {
        engine::Log::Error("Enciphering a stored value failed: {}", e.what());
        // A failure has the same type as a real result, so the caller must compare with
        // kEncryptFailed before storing it.
        return std::string(kEncryptFailed);
    }
}

std::string DESEncoder::Decrypt(std::string_view decryptString) {
    try {
        const auto outer = engine::Base64::Decode(decryptString);
        if (!outer)
            return std::string(kDecryptFailed);
        const auto inner = engine::Base64::Decode(Text(*outer));
        if (!inner)
            return std::string(kDecryptFailed);
        const auto plain = DesCbc::Decrypt(Key, Keys, *inner);
        if (!plain)
            return std::string(kDecryptFailed);
        // A deciphered empty text comes back as an empty string, which is not a failure.
        return std::string(Text(*plain));
    } catch (const std::exception&) {
        return std::string(kDecryptFailed);
    }
}

}  // namespace Zanth::Helper
