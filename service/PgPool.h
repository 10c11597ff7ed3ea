#pragma once
// PgPool: a bounded pool of connections to one PostgreSQL database, handed out one per user. They
// open on demand up to the bound; past it a user waits for one to come back. A connection found
// lost on return is dropped, and the next user opens a fresh one. Thread-safe.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/PgConnection.h"

namespace service {

class PgPool {
  public:
    class Lease {
      public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> conn) : pool_(&pool), conn_(std::move(conn)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        explicit operator bool() const { return conn_ != nullptr; }
        PgConnection& operator*() const { return *conn_; }
        PgConnection* operator->() const { return conn_.get(); }

      private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> conn_;
    };

    /// Takes `first`, a connection already open to `url`, as its first idle one.
    PgPool(std::string url, std::string shownUrl, std::size_t maxConnections,
           std::unique_ptr<PgConnection> first);

    /// A connection for one user; an empty lease (with a log line) when none can be opened.
    Lease Acquire();

  private:
    void Return(std::unique_ptr<PgConnection> conn);

    std::string url_;
    std::string shownUrl_;  // the URL without its password, for log lines
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    std::size_t open_ = 0;
};

}  // namespace service
