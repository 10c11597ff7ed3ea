/*
 * Encrypts strings before they reach PlayerPrefs and decrypts them on the way back. Init derives
 * the one key that the process shares; SetEncryptedString seals a value and hands the Base64 text
 * to the encrypted namespace, and GetEncryptedString fetches that text and opens it. The key has
 * its own mutex, which is never held during a PlayerPrefs call, so the two locks cannot block each
 * other in a cycle.
 */
#include "engine/storage/SecurePrefs.h"

#include "engine/platform/Base64.h"

#include "engine/core/Log.h"
#include "engine/platform/SystemRandom.h"
#include "engine/storage/PlayerPrefs.h"

#include <nettle/aes.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <cstring>  // explicit_bzero

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Sealed layout: version byte, nonce, ciphertext, tag; all Base64 encoded.
constexpr std::uint8_t kFormatVersion = 1;
constexpr std::size_t kNonceSize = GCM_IV_SIZE;
constexpr std::size_t kTagSize = GCM_DIGEST_SIZE;
// With Nettle's 12-byte nonce and 16-byte tag this is 1 + 12 + 16 = 29, so a 5-byte value is
// sealed into 34 bytes, which Base64 turns into 48 characters.
constexpr std::size_t kOverhead = 1 + kNonceSize + kTagSize;

using Bytes = std::vector<std::uint8_t>;

// ready is true only while key holds a fully derived key; both are read and changed under the
// mutex.
struct KeyState {
    std::mutex mutex;
    std::array<std::uint8_t, AES256_KEY_SIZE> key{};
    bool ready = false;

    void Wipe() {
        // Unlike memset, explicit_bzero is not removed by the compiler when the memory is not read
        // again.
        explicit_bzero(key.data(), key.size());
        ready = false;
    }
};

KeyState& Key() {
    static KeyState state;
    return state;
}

const std::uint8_t* AsBytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The key name is the associated data, so a value copied under another key fails to open.
std::optional<std::string> Seal(const std::array<std::uint8_t, AES256_KEY_SIZE>& key, std::string_view name,
                                std::string_view plain) {
    Bytes sealed(kOverhead + plain.size());
    sealed[0] = kFormatVersion;
    std::uint8_t* nonce = sealed.data() + 1;
    // GCM loses its protection when a nonce is used twice with one key, so a failed random read
    // gives up instead of sealing.
    if (!SystemRandom::Fill({nonce, kNonceSize}))
        return std::nullopt;
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, key.data());
    gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
    // GCM takes the associated data before any ciphertext and gives the tag last. The name itself
    // is not part of the output, so Open must be given the same one.
    gcm_aes256_update(&ctx, name.size(), AsBytes(name));
    gcm_aes256_encrypt(&ctx, plain.size(), nonce + kNonceSize, AsBytes(plain));
    gcm_aes256_digest(&ctx, kTagSize, nonce + kNonceSize + plain.size());
    explicit_bzero(&ctx, sizeof ctx);
    return Base64::Encode(sealed);
}

std::optional<std::string> Open(const std::array<std::uint8_t, AES256_KEY_SIZE>& key, std::string_view name,
                                std::string_view stored) {
    const auto sealed = Base64::Decode(stored);
    // The size test must come before the version byte is read, and it keeps the subtraction for
    // length below from wrapping. Exactly 29 bytes is a valid, empty value.
    if (!sealed || sealed->size() < kOverhead || (*sealed)[0] != kFormatVersion)
        return std::nullopt;
    const std::uint8_t* nonce = sealed->data() + 1;
    const std::size_t length = sealed->size() - kOverhead;
    std::string plain(length, '\0');
    std::array<std::uint8_t, kTagSize> tag{};
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, key.data());
    gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
    gcm_aes256_update(&ctx, name.size(), AsBytes(name));
    gcm_aes256_decrypt(&ctx, length, reinterpret_cast<std::uint8_t*>(plain.data()), nonce + kNonceSize);
    gcm_aes256_digest(&ctx, tag.size(), tag.data());
    explicit_bzero(&ctx, sizeof ctx);
    // The text is decrypted before the tag can be checked, so on a mismatch it is wiped and never
    // returned. memeql_sec takes the same time wherever the bytes differ.
    if (memeql_sec(tag.data(), nonce + kNonceSize + length, kTagSize) == 0) {
        explicit_bzero(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

}  // namespace

void SecurePrefs::Init(std::string_view password, std::string_view salt) {
    KeyState& k = Key();
    std::lock_guard lock(k.mutex);
    k.Wipe();
    // The derivation runs under the lock, so other users of the key wait for it. After an Init
    // with another password or salt, values sealed earlier no longer open.
    pbkdf2_hmac_sha256(password.size(), AsBytes(password), kIterations, salt.size(), AsBytes(salt),
                       k.key.size(), k.key.data());
    k.ready = true;
}

bool SecurePrefs::IsInitialized() {
    std::lock_guard lock(Key().mutex);
    return Key().ready;
}

void SecurePrefs::Reset() {
    std::lock_guard lock(Key().mutex);
    Key().Wipe();
}

bool SecurePrefs::SetEncryptedString(std::string_view key, std::string_view value) {
    // Declared outside the block so that the key lock is released before the sealed text goes to
    // PlayerPrefs.
    std::optional<std::string> sealed;
    {
        KeyState& k = Key();
        std::lock_guard lock(k.mutex);
        if (!k.ready) {
            Log::Error("Encrypted setting '{}' written before SecurePrefs::Init", key);
            return false;
        }
        sealed = Seal(k.key, key, value);
    }
    return sealed && PlayerPrefs::SetEncryptedRaw(key, *sealed);
}

std::string SecurePrefs::GetEncryptedString(std::string_view key, std::string_view defaultValue) {
    // A missing value gives the default before the key is looked at, so such a read logs no error
    // even before Init.
    const auto stored = PlayerPrefs::GetEncryptedRaw(key);
    if (!stored)
        return std::string(defaultValue);
    KeyState& k = Key();
    std::lock_guard lock(k.mutex);
    if (!k.ready) {
        Log::Error("Encrypted setting '{}' read before SecurePrefs::Init", key);
        return std::string(defaultValue);
    }
    auto plain = Open(k.key, key, *stored);
    if (!plain) {
        Log::Error("Encrypted setting '{}' could not be decrypted; using the default", key);
        return std::string(defaultValue);
    }
    return std::move(*plain);
}

bool SecurePrefs::HasEncryptedKey(std::string_view key) {
    // Needs no key: it tells that a value is stored, not that it can be decrypted.
    return PlayerPrefs::HasEncryptedRaw(key);
}

}  // namespace engine
