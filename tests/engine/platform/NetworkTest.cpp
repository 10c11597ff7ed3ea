/*
 * Checks that a reported local address is valid IPv4 and not loopback, and that the network then
 * counts as reachable.
 */
#include "engine/platform/Network.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(NetworkTest, LocalAddressIsAnExternalIPv4OrNothing) {
    const std::string address = Network::FirstLocalIPv4();
    if (address.empty())
        GTEST_SKIP() << "this machine has no external IPv4 interface";
    in_addr parsed{};
    ASSERT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    // Searching backwards from position 0 matches only a prefix.
    EXPECT_NE(address.rfind("127.", 0), 0u) << "loopback reported as local address";
    EXPECT_TRUE(Network::Reachability());
}

}  // namespace
}  // namespace engine
