#pragma once
// RateLimiter: a token bucket per client (ClientKey: an IPv4 address or an IPv6 /64). Each client starts with
// `burst` tokens and gains `perSecond` tokens a second up to `burst`; a request spends one. Thread-safe. A
// burst of 0 turns the limiter off. Addresses whose bucket has refilled are forgotten, so the table stays
// small.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace service {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, int burst);

    /// Spends a token of the client at `address` at time `now`; false when its bucket is empty.
    bool Allow(std::string_view address, Clock::time_point now);
    bool Allow(std::string_view address) { return Allow(address, Clock::now()); }
    /// Whole seconds until `address` has a token again (at least 1), for a Retry-After answer.
    int RetryAfterSeconds() const;
    bool Enabled() const { return burst_ > 0; }
    std::size_t TrackedAddresses() const;

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    void Prune(Clock::time_point now);

    double perSecond_;
    int burst_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace service
