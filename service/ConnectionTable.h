#pragma once
// ConnectionTable: the connections being served, by client key. It caps how many one client may hold
// at once, so a few slow clients cannot occupy every worker, and on shutdown it cuts every open
// connection so no client, however slow, holds the service's stop. Thread-safe.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace service {

class ConnectionTable {
  public:
    enum class Admission { Admitted, OverCap, Stopping };

    /// `perClientCap` 0 = no cap.
    explicit ConnectionTable(int perClientCap) : perClientCap_(perClientCap) {}

    /// Records `socket` under `key` unless the client is at its cap (when `capped`) or the table is
    /// closing.
    Admission Admit(int socket, const std::string& key, bool capped = true);
    /// Forgets `socket`; call before closing it, so a reused descriptor is never cut by mistake.
    void Release(int socket);
    /// Refuses every later connection and shuts down the open ones; their reads and writes fail at once.
    void CloseAll();
    bool Closing() const;
    std::size_t Open() const;

  private:
    int perClientCap_;
    mutable std::mutex mutex_;
    bool closing_ = false;
    std::map<int, std::string> sockets_;  // socket -> client key
    std::map<std::string, int, std::less<>> perClient_;
};

}  // namespace service
