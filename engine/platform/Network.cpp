#include "engine/platform/Network.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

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
    // Several parts poll this each second; listing the interfaces is a round trip to the kernel, and
    // an answer a second old is as good as a fresh one for "is there a network at all".
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration kFreshFor = std::chrono::seconds(1);
    static std::mutex mutex;
    static Clock::time_point checked;
    static bool known = false;
    static bool answer = false;
    const std::lock_guard lock(mutex);
    const Clock::time_point now = Clock::now();
    if (!known || now - checked >= kFreshFor) {
        answer = ListReachable();
        checked = now;
        known = true;
    }
    return answer;
}

bool Network::ListReachable() {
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
