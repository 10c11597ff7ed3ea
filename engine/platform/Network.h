#pragma once
// Network: what the device can say about its own connectivity, without sending anything.
// Reachability() is true when some non-loopback interface is up and has an IPv4 or IPv6 address; it
// says nothing about whether a particular server answers (a web request finds that out).

#include <string>

namespace engine {

class Network {
  public:
    /// The answer is at most a second old (it is asked for every second while offline).
    static bool Reachability();
    /// The first IPv4 address of an up, non-loopback interface ("192.168.1.20"); empty when none.
    static std::string FirstLocalIPv4();

  private:
    static bool ListReachable();
};

}  // namespace engine
