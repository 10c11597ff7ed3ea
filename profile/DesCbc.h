#pragma once
// DesCbc: single DES in CBC mode with PKCS#7 padding, the cipher of enciphered stored values. Kept
// apart from DESEncoder so that the cipher can be checked against published vectors with any key.
// Encrypt always yields at least one block (an empty input becomes one block of padding). Decrypt
// refuses input that is empty, not a whole number of blocks or wrongly padded; a wrong key is
// usually caught by the padding check, but not always, so callers still validate what comes out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zanth::Helper {

class DesCbc {
  public:
    static constexpr std::size_t kBlockSize = 8;
    using Block = std::array<std::uint8_t, kBlockSize>;

    static std::vector<std::uint8_t> Encrypt(const Block& key, const Block& iv,
                                             std::span<const std::uint8_t> plain);
    static std::optional<std::vector<std::uint8_t>> Decrypt(const Block& key, const Block& iv,
                                                            std::span<const std::uint8_t> cipher);
};

}  // namespace Zanth::Helper
