#pragma once
// WebRequestPump: drives every sent WebRequest through libcurl's multi interface. Poll() is called
// once per frame on the main thread; it never blocks (no waiting on sockets), advances all transfers,
// finishes the ones that ended and then runs their completion callbacks.
// Callers may rely on: a request passed to Send is kept alive by the pump until it is done; callbacks
// run only inside Poll, on the thread that calls Poll; destroying the pump aborts what is still running.
// Main thread only.

#include <cstddef>
#include <memory>

namespace engine {

class WebRequest;

class WebRequestPump {
  public:
    WebRequestPump();
    ~WebRequestPump();
    WebRequestPump(const WebRequestPump&) = delete;
    WebRequestPump& operator=(const WebRequestPump&) = delete;

    /// The pump the game's frame loop polls.
    static WebRequestPump& Default();

    /// Starts the request; false (and nothing happens) when it was already sent or aborted.
    /// A request that cannot even start is finished with a network error at the next Poll.
    bool Send(const std::shared_ptr<WebRequest>& request);
    void Poll();
    /// Aborts every request still running and closes its connection; no callback runs for them.
    void AbortAll();
    /// Requests sent and not yet finished.
    std::size_t ActiveCount() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
