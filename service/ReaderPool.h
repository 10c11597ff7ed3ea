#pragma once
// ReaderPool: read-only connections to one SQLite file in WAL mode, handed out one per reader so
// reads run side by side and never wait for the writer. Connections open on demand, up to a bound;
// past it a reader waits for one to come back. Thread-safe.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/Database.h"

namespace service {

class ReaderPool {
  public:
    class Lease {
      public:
        Lease(ReaderPool& pool, std::unique_ptr<Database> db) : pool_(&pool), db_(std::move(db)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        explicit operator bool() const { return db_ != nullptr; }
        Database& operator*() const { return *db_; }
        Database* operator->() const { return db_.get(); }

      private:
        ReaderPool* pool_;
        std::unique_ptr<Database> db_;
    };

    ReaderPool(std::string path, std::size_t maxConnections);

    /// A connection for one read; an empty lease (with a log line) when none can be opened.
    Lease Acquire();

  private:
    void Return(std::unique_ptr<Database> db);

    std::string path_;
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Database>> idle_;
    std::size_t open_ = 0;
};

}  // namespace service
