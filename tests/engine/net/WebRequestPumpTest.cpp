#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A loopback listener that accepts connections and never answers: what a server looks like while it
// waits for a request that is still on its way.
class SilentListener {
  public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 4);
        socklen_t length = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() {
        if (client_ >= 0)
            close(client_);
        close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }

    /// Accepts the next connection while `pump` keeps the client moving; false after the deadline.
    bool AcceptWhilePolling(WebRequestPump& pump) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            pump.Poll();
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5) == 1) {
                client_ = accept(fd_, nullptr, nullptr);
                return client_ >= 0;
            }
        }
        return false;
    }

    /// True when the client closed its end within `wait` (whatever it sent first is skipped).
    bool ClientClosedWithin(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{client_, POLLIN, 0};
            if (::poll(&p, 1, 10) != 1)
                continue;
            const ssize_t got = recv(client_, buffer, sizeof buffer, 0);
            if (got <= 0)
                return true;
        }
        return false;
    }

  private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
};

TEST(WebRequestPumpTest, AbortAllClosesConnectionsStillWaitingForAnAnswer) {
    SilentListener server;
    WebRequestPump pump;
    bool called = false;
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/slow");
    request->onComplete = [&called](WebRequest&) { called = true; };
    ASSERT_TRUE(pump.Send(request));
    ASSERT_TRUE(server.AcceptWhilePolling(pump));
    for (int i = 0; i < 5; ++i) {
        pump.Poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(server.ClientClosedWithin(50ms)) << "the request is in flight before the abort";

    pump.AbortAll();

    EXPECT_EQ(pump.ActiveCount(), 0u);
    // Generous: a server must not be left holding a worker for this connection until its time-out.
    EXPECT_TRUE(server.ClientClosedWithin(2000ms));
    pump.Poll();
    EXPECT_FALSE(called) << "an aborted request runs no callback";
}

}  // namespace
}  // namespace engine
