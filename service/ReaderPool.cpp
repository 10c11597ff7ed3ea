/*
 * Lends connections through leases that give them back on destruction; Acquire takes an idle one,
 * else opens one below the bound, else waits.
 */
#include "service/ReaderPool.h"

#include "service/ServiceLog.h"

namespace service {

ReaderPool::Lease::~Lease() {
    // A moved-from or empty lease holds no connection, so it returns nothing.
    if (db_ && pool_ != nullptr)
        pool_->Return(std::move(db_));
}

ReaderPool::ReaderPool(std::string path, std::size_t maxConnections)
    : path_(std::move(path)), maxConnections_(maxConnections) {}

ReaderPool::Lease ReaderPool::Acquire() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        auto db = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(db));
    }
    // Claims the slot before unlocking, so callers opening at the same time cannot pass the bound.
    ++open_;
    lock.unlock();
    std::string error;
    auto db = Database::Open(path_, error);
    // query_only: a reader can never write, whatever statement reaches it.
    if (db && (!db->Exec("PRAGMA busy_timeout = 5000") || !db->Exec("PRAGMA query_only = 1")))
        db.reset();
    if (!db) {
        ServiceLog::Error("cannot open a reader on {}: {}", path_, error);
        lock.lock();
        // Frees the claimed slot and wakes a waiter to try its own open; otherwise each failure
        // would shrink the pool for good.
        --open_;
        returned_.notify_one();
        return Lease(*this, nullptr);
    }
    return Lease(*this, std::move(db));
}

void ReaderPool::Return(std::unique_ptr<Database> db) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(db));
    returned_.notify_one();
}

}  // namespace service
