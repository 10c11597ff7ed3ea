// Request limits: body size (announced and chunked), the per-address post rate, and the limiter.

#include "service/ClientAddress.h"
#include "service/ClientKey.h"
#include "service/RateLimiter.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;

class LimitsTest : public ServiceFixture {
  protected:
    // A leaderboard form whose name field pads the body to at least `bytes`.
    static std::string PaddedForm(std::size_t bytes) {
        return "UserId=big&Level=0&AppPackage=com.ringblade.game&Name=" + std::string(bytes, 'x');
    }
    int CountPlayers() {
        const json answer = Leaderboard("counter", "Counter");
        return answer.is_object() ? static_cast<int>(answer["list"].size()) : -1;
    }
};

RINGBLADE_BOTH_BACKENDS(LimitsTest);

TEST_P(LimitsTest, BodyOverTheLimitIsRefusedWhetherAnnouncedOrChunked) {
    config_.maxBodyBytes = 4096;
    Start();
    auto plain = Client().Post("/API/app/leaderboard", PaddedForm(8192), "application/x-www-form-urlencoded");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 413);

    // A chunked body announces no length; the service must stop reading at the limit all the same.
    const std::string chunk(1024, 'x');
    std::size_t sent = 0;
    auto chunked = Client().Post(
        "/API/app/leaderboard",
        [&](std::size_t, httplib::DataSink& sink) {
            if (sent == 0) {
                const std::string head = "UserId=big&Level=0&AppPackage=com.ringblade.game&Name=";
                sink.write(head.data(), head.size());
            }
            if (sent < 256 * 1024) {
                sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            }
            sink.done();
            return true;
        },
        "application/x-www-form-urlencoded");
    // The service answers 413 as soon as the limit passes and closes; the client may see the answer
    // or, still sending, a reset connection. Either way nothing is stored.
    if (chunked) {
        EXPECT_EQ(chunked->status, 413);
    }

    // A compressed body is counted after decompression: a few hundred bytes may unpack to megabytes.
    httplib::Client zipping("127.0.0.1", service_->Port());
    zipping.set_compress(true);
    auto zipped =
        zipping.Post("/API/app/leaderboard", PaddedForm(1 << 20), "application/x-www-form-urlencoded");
    ASSERT_TRUE(zipped);
    EXPECT_EQ(zipped->status, 413);

    // A body just under the limit is still read whole and chunked ones work too.
    std::size_t small = 0;
    auto fine = Client().Post(
        "/API/app/leaderboard",
        [&](std::size_t, httplib::DataSink& sink) {
            const std::string form = "UserId=ok&Level=0&AppPackage=com.ringblade.game&Name=Fine";
            if (small++ == 0)
                return sink.write(form.data(), form.size());
            sink.done();
            return true;
        },
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
    EXPECT_EQ(CountPlayers(), 2);  // "ok" and "counter", never "big"
}

TEST_P(LimitsTest, PostsBeyondTheBurstAnswer429UntilTokensReturn) {
    config_.ratePerSecond = 1.0;
    config_.rateBurst = 5;
    Start();
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i) {
        auto res = Post("/API/app/leaderboard", {{"UserId", "r" + std::to_string(i)},
                                                 {"Level", "0"},
                                                 {"Name", "Rapid"},
                                                 {"AppPackage", "com.ringblade.game"}});
        ASSERT_TRUE(res);
        statuses.push_back(res->status);
        if (res->status == 429) {
            EXPECT_FALSE(res->get_header_value("Retry-After").empty());
            EXPECT_TRUE(json::parse(res->body).contains("error"));
        }
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 200) << i;
    EXPECT_EQ(statuses[5], 429);  // a token takes a second to return; these ran in far less
    // Reads are not limited.
    auto read = Client().Get("/json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200);
}

TEST_P(LimitsTest, ForwardedAddressesAreBelievedOnlyFromTrustedProxies) {
    config_.ratePerSecond = 0.01;
    config_.rateBurst = 2;
    const auto post = [&](const std::string& forwardedFor) {
        auto res = Client().Post("/API/app/leaderboard", {{"X-Forwarded-For", forwardedFor}},
                                 "UserId=u&Level=0&Name=N&AppPackage=com.ringblade.game",
                                 "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    };
    const auto geolocated = [&](const std::string& forwardedFor) {
        auto res = Client().Get("/json", {{"X-Forwarded-For", forwardedFor}});
        return res ? json::parse(res->body)["query"].get<std::string>() : std::string();
    };
    // From an untrusted peer the header is the client's own say: one bucket whatever it claims.
    Start();
    EXPECT_EQ(post("192.0.2.1"), 200);
    EXPECT_EQ(post("192.0.2.2"), 200);
    EXPECT_EQ(post("192.0.2.3"), 429);
    EXPECT_EQ(geolocated("192.0.2.1"), "127.0.0.1");

    // Behind a trusted balancer each forwarded client has its own bucket.
    Stop();
    config_.trustedProxies = {"127.0.0.1"};
    database_ = std::make_unique<TestDatabase>(GetParam(), temp_.Path(), "second.db");
    config_.dbPath = database_->Url();
    Start();
    for (const char* client : {"192.0.2.1", "192.0.2.2"}) {
        SCOPED_TRACE(client);
        EXPECT_EQ(post(client), 200);
        EXPECT_EQ(post(client), 200);
        EXPECT_EQ(post(client), 429);
    }
    EXPECT_EQ(geolocated("10.9.8.7, 192.0.2.44"), "192.0.2.44");
}

TEST(ClientAddress, TheNearestAddressNoTrustedProxyWrote) {
    const ClientAddress addresses({"10.0.0.1", "10.0.0.2", "::ffff:10.0.0.3"});
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        {"192.0.2.9", "203.0.113.5", "192.0.2.9"},                 // untrusted peer: header ignored
        {"10.0.0.1", "", "10.0.0.1"},                              // trusted, nothing forwarded
        {"10.0.0.1", "203.0.113.5", "203.0.113.5"},                // one balancer
        {"10.0.0.1", "198.51.100.1, 203.0.113.5", "203.0.113.5"},  // the client's own claim is left of it
        {"10.0.0.1", "203.0.113.5, 10.0.0.2", "203.0.113.5"},      // two trusted hops
        {"::ffff:10.0.0.1", "203.0.113.5", "203.0.113.5"},         // a mapped spelling of a trusted one
        {"10.0.0.1", "2001:db8::7", "2001:db8::7"},                // IPv6 clients
        {"10.0.0.1", "10.0.0.3", "10.0.0.3"},                      // only proxies: the furthest
        {"10.0.0.1", "203.0.113.5, garbage", "10.0.0.1"},          // not an address: nothing believed
        {"10.0.0.1", "203.0.113.5,,", "10.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peer) + " / " + c.forwardedFor);
        EXPECT_EQ(addresses.Of(c.peer, c.forwardedFor), c.client);
    }
    EXPECT_FALSE(ClientAddress({}).Trusted("127.0.0.1"));
}

TEST(RateLimiter, TokenBucketPerAddress) {
    RateLimiter limiter(1.0, 5);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", t0)) << i;
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t0));  // another address has its own bucket
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(900)));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(1900)));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(1950)));
    // A long pause refills only up to the burst.
    const auto later = t0 + std::chrono::hours(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", later)) << i;
    EXPECT_FALSE(limiter.Allow("10.0.0.1", later));
}

TEST(ClientKey, IPv4ByAddressIPv6ByItsSlash64) {
    struct Case {
        const char* address;
        const char* key;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:0DB8:0001:0002:0:0:0:9", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::ffff:10.0.0.1", "10.0.0.1"},
        {"fe80::1%eth0", "fe80:0:0:0::/64"},
        {"::1", "0:0:0:0::/64"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientKey::Of(c.address), c.key) << c.address;
}

TEST(RateLimiter, AnIPv6ClientCannotDodgeItsBucketByChangingAddressInItsSlash64) {
    RateLimiter limiter(1.0, 3);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("2001:db8:aa:bb::" + std::to_string(i + 1), t0)) << i;
    EXPECT_FALSE(limiter.Allow("2001:db8:aa:bb:1234:5678:9abc:def0", t0));
    EXPECT_TRUE(limiter.Allow("2001:db8:aa:bc::1", t0));  // the neighbouring /64 is someone else
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t0));  // IPv4 keeps one bucket per address
}

TEST(RateLimiter, ForgetsRefilledAddressesSoTheTableStaysSmall) {
    RateLimiter limiter(1.0, 5);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 1100; ++i)
        limiter.Allow("a" + std::to_string(i), t0);
    limiter.Allow("late", t0 + std::chrono::seconds(10));
    EXPECT_LT(limiter.TrackedAddresses(), 10u);
    RateLimiter off(1.0, 0);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(off.Allow("x", t0));
}

}  // namespace
}  // namespace service::test
