#pragma once
// Service: the maker's web service — leaderboard, game-services scores and achievements, ad
// configuration, promoted-game list, file host, geolocation answer and connectivity page — as one
// embeddable HTTP server. Start() binds and serves on a background thread; Stop() (or destruction)
// ends it. A program may run several services at once on different ports and databases.

#include <memory>
#include <string>

#include "service/Config.h"

namespace service {

class Service {
  public:
    struct StartResult {
        int port = 0;       // the bound port when started
        std::string error;  // why it did not start; empty on success
        explicit operator bool() const { return error.empty(); }
    };

    explicit Service(Config config);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    /// Opens the database, binds the address and starts serving. Safe to call once; a second call
    /// while running answers the running port.
    StartResult Start();
    /// Stops serving and waits for the server thread. Safe to call at any time, also twice.
    void Stop();

    /// The bound port while running, else 0.
    int Port() const;
    bool Running() const;
    /// "http://<bind>:<port>", the base every path of the service hangs from.
    std::string BaseUrl() const;
    const Config& GetConfig() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace service
