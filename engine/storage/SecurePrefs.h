#pragma once
// SecurePrefs: encrypted string settings kept in the PlayerPrefs store, in a key namespace of their own.
// Init(password, salt) derives a 256-bit key with PBKDF2-HMAC-SHA256 (kIterations rounds); each value is
// sealed with AES-256-GCM under a fresh random nonce, bound to its key name, and stored as Base64.
// Callers may rely on: a value read back with another password or salt (or tampered with) is never
// returned: the Get gives the default and logs one error. Before Init, Sets fail and Gets give the
// default. The password, salt and key are never logged or stored.

#include <string>
#include <string_view>

namespace engine {

class SecurePrefs {
  public:
    static constexpr int kIterations = 10000;

    static void Init(std::string_view password, std::string_view salt);
    static bool IsInitialized();
    /// Forgets the derived key (wiping it from memory).
    static void Reset();

    static bool SetEncryptedString(std::string_view key, std::string_view value);
    static std::string GetEncryptedString(std::string_view key, std::string_view defaultValue = {});
    static bool HasEncryptedKey(std::string_view key);
};

}  // namespace engine
