/*
 * Wraps nettle's Base64 routines: both encoders end in the one-shot raw call, while decoding runs
 * init, update and final in that order.
 */
#include "engine/platform/Base64.h"

#include <nettle/base64.h>

namespace engine {

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = out.size();
    if (base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) != 1)
        return std::nullopt;
    if (base64_decode_final(&ctx) != 1)
        return std::nullopt;
    // The buffer was sized for the largest possible result; update left the real count in length,
    // so "QQ==" ends as a single byte.
    out.resize(length);
    return out;
}

}  // namespace engine
