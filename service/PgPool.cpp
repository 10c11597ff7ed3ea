/*
 * Lends connections through leases whose destructor gives them back. open_ counts idle, lent and
 * still-connecting ones together, and mutex_ guards it along with idle_. Acquire() prefers an idle
 * connection, then opens a new one below the bound, else waits for Return().
 */
#include "service/PgPool.h"

#include <algorithm>

#include "service/ServiceLog.h"

namespace service {

PgPool::Lease::~Lease() {
    if (conn_ && pool_ != nullptr)
        pool_->Return(std::move(conn_));
}

PgPool::PgPool(std::string url, std::string shownUrl, std::size_t maxConnections,
               std::unique_ptr<PgConnection> first)
    : url_(std::move(url)),
      shownUrl_(std::move(shownUrl)),
      maxConnections_(std::max<std::size_t>(1, maxConnections)) {
    if (first) {
        idle_.push_back(std::move(first));
        open_ = 1;
    }
}

PgPool::Lease PgPool::Acquire() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(conn));
    }
    // The slot is taken before the lock is released: others cannot pass the bound meanwhile, and a
    // slow connect does not hold up returns. A failed connect gives it back.
    ++open_;
    lock.unlock();
    std::string error;
    auto conn = PgConnection::Open(url_, error);
    if (!conn) {
        ServiceLog::Error("cannot connect to {}: {}", shownUrl_, error);
        lock.lock();
        --open_;
        returned_.notify_one();
        return Lease(*this, nullptr);
    }
    return Lease(*this, std::move(conn));
}

void PgPool::Return(std::unique_ptr<PgConnection> conn) {
    std::lock_guard lock(mutex_);
    if (conn->Healthy()) {
        idle_.push_back(std::move(conn));
    } else {
        ServiceLog::Warning("dropped a lost connection to {}", shownUrl_);
        --open_;
    }
    returned_.notify_one();
}

}  // namespace service
