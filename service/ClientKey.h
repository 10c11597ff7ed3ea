#pragma once
// ClientKey: the key a client's limits are kept under. An IPv4 client is its address; an IPv6 client
// is its /64 prefix, because one host is routinely given a whole /64 and may pick any address in it.
// An IPv4-mapped IPv6 address counts as the IPv4 address it carries.

#include <string>
#include <string_view>

namespace service {

class ClientKey {
  public:
    /// The key for a textual peer address; text that is no address is its own key.
    static std::string Of(std::string_view address);
};

}  // namespace service
