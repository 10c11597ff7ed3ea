#pragma once
// ClientAddress: the address a request comes from. That is the connection's peer, unless the peer is
// one of the trusted proxies (the studio's load balancers): then it is the nearest address in the
// X-Forwarded-For header that is not itself a trusted proxy. Only trusted proxies are believed; any
// other client could write the header to pass for someone else.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace service {

class ClientAddress {
  public:
    explicit ClientAddress(const std::vector<std::string>& trustedProxies);

    /// The client behind a request from `peer` carrying `forwardedFor` (the X-Forwarded-For values
    /// joined by commas, empty when absent).
    std::string Of(std::string_view peer, std::string_view forwardedFor) const;
    bool Trusted(std::string_view peer) const;

    /// An address in one spelling (IPv4-mapped IPv6 as IPv4); empty when `text` is no address.
    static std::string Canonical(std::string_view text);

  private:
    std::set<std::string, std::less<>> trusted_;  // canonical spellings
};

}  // namespace service
