#include "profile/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <cstring>  // explicit_bzero

namespace Zanth::Helper {
namespace {

// Nettle's CBC helpers take a generic block function; these adapt DES to that exact signature.
void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Holds the key schedule and wipes it when done. des_set_key reports weak keys but sets them anyway;
// the build refuses weak keys for stored values, and the known-answer tests may use any key.
class KeySchedule {
  public:
    explicit KeySchedule(const DesCbc::Block& key) { static_cast<void>(des_set_key(&ctx_, key.data())); }
    ~KeySchedule() { explicit_bzero(&ctx_, sizeof ctx_); }
    KeySchedule(const KeySchedule&) = delete;
    KeySchedule& operator=(const KeySchedule&) = delete;
    const des_ctx* Get() const { return &ctx_; }

  private:
    des_ctx ctx_{};
};

}  // namespace

std::vector<std::uint8_t> DesCbc::Encrypt(const Block& key, const Block& iv,
                                          std::span<const std::uint8_t> plain) {
    const std::size_t padding = kBlockSize - plain.size() % kBlockSize;
    std::vector<std::uint8_t> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), padding, static_cast<std::uint8_t>(padding));

    std::vector<std::uint8_t> out(padded.size());
    const KeySchedule schedule(key);
    Block chain = iv;  // cbc_encrypt advances the vector it is given
    cbc_encrypt(schedule.Get(), EncryptBlocks, kBlockSize, chain.data(), padded.size(), out.data(),
                padded.data());
    return out;
}

std::optional<std::vector<std::uint8_t>> DesCbc::Decrypt(const Block& key, const Block& iv,
                                                         std::span<const std::uint8_t> cipher) {
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out(cipher.size());
    const KeySchedule schedule(key);
    Block chain = iv;
    cbc_decrypt(schedule.Get(), DecryptBlocks, kBlockSize, chain.data(), cipher.size(), out.data(),
                cipher.data());

    const std::size_t padding = out.back();
    if (padding == 0 || padding > kBlockSize)
        return std::nullopt;
    for (std::size_t i = out.size() - padding; i < out.size(); ++i) {
        if (out[i] != padding)
            return std::nullopt;
    }
    out.resize(out.size() - padding);
    return out;
}

}  // namespace Zanth::Helper
