#pragma once
// GuardedServer: the HTTP server with the service's connection rules. It serves each connection
// through a ConnectionStream (deadlines per request, not per read), caps the connections one client
// may hold, answers at most one byte range per request, and on StopNow() cuts every open connection
// so stopping takes no longer than the handlers already running.

#include <httplib.h>

#include <cstddef>
#include <string>
#include <vector>

#include "service/ClientAddress.h"

#include "service/ConnectionStream.h"
#include "service/ConnectionTable.h"

namespace service {

class GuardedServer : public httplib::Server {
  public:
    struct Limits {
        ConnectionStream::Timeouts timeouts;
        int connectionsPerClient = 0;  // 0 = no cap
        std::size_t keepAliveMaxCount = 5;
        // Load balancers carry many clients' connections, so the cap does not apply to them.
        std::vector<std::string> uncappedPeers;
    };

    explicit GuardedServer(const Limits& limits);

    /// Lets more connections wait to be accepted than the library's backlog of 5, so a burst of
    /// clients connecting at once is not made to retry a second later. Call after binding.
    void WidenBacklog();
    /// Stops accepting and shuts down every open connection; the listening thread then returns as
    /// soon as the running handlers finish.
    void StopNow();
    std::size_t OpenConnections() const { return connections_.Open(); }

  private:
    bool process_and_close_socket(socket_t sock) override;
    void Serve(int socket);

    Limits limits_;
    ClientAddress uncapped_;
    ConnectionTable connections_;
};

}  // namespace service
