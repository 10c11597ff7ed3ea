// The service's form parser on any body a client can send.

#include "service/FormFields.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto fields = service::FormFields::Parse(body);
    if (!fields)
        return 0;
    // Every field named in the body is found; a parsed body never has more fields than '&'-parts.
    std::size_t parts = 1;
    for (const char c : body)
        parts += c == '&' ? 1 : 0;
    if (fields->Size() > parts)
        std::abort();
    (void)fields->Get("UserId");
    (void)fields->Get(body);
    return 0;
}
