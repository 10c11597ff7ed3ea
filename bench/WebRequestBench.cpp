// Cost of one frame's WebRequestPump::Poll while several requests wait on a server that accepted the
// connection and never answers: the frame loop pays this every frame, so it must stay far below a
// frame's budget (well under 2 ms).

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Listens on loopback and never accepts: the kernel completes each handshake and the request
// bytes sit unread, which is exactly a server that never answers.
class SilentServer {
  public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 64) != 0)
            throw std::runtime_error("cannot listen on a loopback socket");
        socklen_t length = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/wait"; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

void BM_PollWithPendingRequests(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    SilentServer server;
    engine::WebRequestPump pump;
    std::vector<std::shared_ptr<engine::WebRequest>> requests;
    for (int i = 0; i < state.range(0); ++i) {
        auto request = engine::WebRequest::Get(server.Url());
        request->timeoutSeconds = 600.0;
        pump.Send(request);
        requests.push_back(request);
    }
    // Let every transfer connect and send its request before measuring the steady state.
    for (int i = 0; i < 50; ++i) {
        pump.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state)
        pump.Poll();
    std::size_t pending = 0;
    for (const auto& r : requests)
        pending += r->IsDone() ? 0 : 1;
    state.counters["pending"] = static_cast<double>(pending);
    for (const auto& r : requests)
        r->Abort();
    pump.Poll();
}
BENCHMARK(BM_PollWithPendingRequests)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
