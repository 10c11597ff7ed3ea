#include "service/ClientAddress.h"

#include <arpa/inet.h>

#include <array>
#include <cstring>

namespace service {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

ClientAddress::ClientAddress(const std::vector<std::string>& trustedProxies) {
    for (const auto& proxy : trustedProxies) {
        if (auto canonical = Canonical(proxy); !canonical.empty())
            trusted_.insert(std::move(canonical));
    }
}

std::string ClientAddress::Canonical(std::string_view text) {
    const std::string address(Trim(text));
    std::array<unsigned char, 16> bytes{};
    char shown[INET6_ADDRSTRLEN] = {};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1)
        return inet_ntop(AF_INET, bytes.data(), shown, sizeof shown) != nullptr ? shown : "";
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
        return {};
    constexpr std::array<unsigned char, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(bytes.data(), kMappedPrefix.data(), kMappedPrefix.size()) == 0)
        return inet_ntop(AF_INET, bytes.data() + 12, shown, sizeof shown) != nullptr ? shown : "";
    return inet_ntop(AF_INET6, bytes.data(), shown, sizeof shown) != nullptr ? shown : "";
}

bool ClientAddress::Trusted(std::string_view peer) const {
    return !trusted_.empty() && trusted_.count(Canonical(peer)) > 0;
}

std::string ClientAddress::Of(std::string_view peer, std::string_view forwardedFor) const {
    if (!Trusted(peer))
        return std::string(peer);
    // Each proxy appends the address it was reached from, so the list is read from its end: the
    // first entry no trusted proxy wrote is the client. Entries left of it are the client's own say.
    std::string client(peer);
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const std::size_t comma = rest.rfind(',');
        const std::string_view entry = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
        const std::string canonical = Canonical(entry);
        if (canonical.empty())
            return client;  // not an address: trust nothing further left
        client = canonical;
        if (!Trusted(canonical))
            return client;
    }
    return client;
}

}  // namespace service
