#pragma once
// LoopbackServer: a real HTTP server on 127.0.0.1 with an ephemeral port, for tests of what the game
// asks of outside services. Register handlers on `server` before Start(); Stop() (or the destructor)
// ends it. Counts the requests it served.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
  public:
    LoopbackServer() {
        // One request per connection: the game's pump keeps connections alive, and stopping must
        // not wait for them to time out.
        server.set_keep_alive_max_count(1);
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (!thread_.joinable())
            return;
        server.stop();
        thread_.join();
    }
    std::string Url(const std::string& path = {}) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;
    std::atomic<int> requests{0};

  private:
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testsupport
