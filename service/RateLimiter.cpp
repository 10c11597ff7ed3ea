/*
 * Refills buckets lazily under one mutex: no timer runs, and Allow credits the time since the
 * client's last call before it tries to spend a token.
 */
#include "service/RateLimiter.h"

#include <algorithm>
#include <cmath>

#include "service/ClientKey.h"

namespace service {
namespace {
constexpr std::size_t kPruneAbove = 1024;
}

RateLimiter::RateLimiter(double perSecond, int burst) : perSecond_(std::max(0.0, perSecond)), burst_(burst) {}

bool RateLimiter::Allow(std::string_view address, Clock::time_point now) {
    if (burst_ <= 0)
        return true;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kPruneAbove)
        Prune(now);
    auto [it, inserted] = buckets_.try_emplace(ClientKey::Of(address));
    Bucket& bucket = it->second;
    if (inserted) {
        bucket.tokens = burst_;
    } else {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        // With 2 tokens a second and burst 5, 0.5 tokens become 2.5 after one second and 5 after
        // ten; a clock reading before the last one adds nothing.
        bucket.tokens = std::min<double>(burst_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
    }
    // Moves on refusal too, because the elapsed time is already credited as a fraction of a token.
    bucket.last = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

int RateLimiter::RetryAfterSeconds() const {
    if (perSecond_ <= 0)
        return 60;
    return std::max(1, static_cast<int>(std::ceil(1.0 / perSecond_)));
}

std::size_t RateLimiter::TrackedAddresses() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::Prune(Clock::time_point now) {
    // A bucket that would be full again carries no state worth keeping.
    const double refill = perSecond_ > 0 ? burst_ / perSecond_ : 0;
    std::erase_if(buckets_, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        // At rate 0 nothing refills, so dropping a bucket would hand its client a new burst.
        return perSecond_ > 0 && elapsed >= refill;
    });
}

}  // namespace service
