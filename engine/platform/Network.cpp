#include "engine/platform/Network.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {
namespace {

struct IfAddrsFree {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

std::unique_ptr<ifaddrs, IfAddrsFree> Interfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("Could not list network interfaces: {}", std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<ifaddrs, IfAddrsFree>(list);
}

bool UsableExternal(const ifaddrs& entry) {
    return entry.ifa_addr != nullptr && (entry.ifa_flags & IFF_UP) != 0 &&
           (entry.ifa_flags & IFF_LOOPBACK) == 0;
}

}  // namespace

bool Network::Reachability() {
    const auto list = Interfaces();
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (!UsableExternal(*entry))
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6)
            return true;
    }
    return false;
}

std::string Network::FirstLocalIPv4() {
    const auto list = Interfaces();
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (!UsableExternal(*entry) || entry->ifa_addr->sa_family != AF_INET)
            continue;
        sockaddr_in address{};
        std::memcpy(&address, entry->ifa_addr, sizeof address);  // sockaddr is not aligned for sockaddr_in
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) != nullptr)
            return text;
    }
    return {};
}

}  // namespace engine
