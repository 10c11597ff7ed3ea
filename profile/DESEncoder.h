#pragma once
// DESEncoder: the reversible encoding of enciphered stored values: UTF-8 text, DES-CBC with PKCS#7
// padding under the build's key and initialisation vector, Base64, and Base64 once more. The key and
// vector are build settings (RINGBLADE_DES_KEY, RINGBLADE_DES_IV), the same on every install; values
// enciphered under other settings cannot be read back.
// Callers may rely on: Encrypt never throws and returns kEncryptFailed only when it could not work;
// Decrypt never throws, logs nothing and returns kDecryptFailed for anything it cannot decipher.

#include "profile/DesCbc.h"

#include <string>
#include <string_view>

namespace Zanth::Helper {

class DESEncoder {
  public:
    /// The failure texts; a no-break space (U+00A0) separates their two words.
    static constexpr std::string_view kEncryptFailed = "Encrypt\u00A0Failed!";
    static constexpr std::string_view kDecryptFailed = "Decrypt\u00A0Failed!";

    static std::string Encrypt(std::string_view encryptString);
    static std::string Decrypt(std::string_view decryptString);

  private:
    static const DesCbc::Block Key;
    /// The CBC initialisation vector, used in both directions.
    static const DesCbc::Block Keys;
};

}  // namespace Zanth::Helper
