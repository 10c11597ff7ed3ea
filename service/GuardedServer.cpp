#include "service/GuardedServer.h"

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include "service/ClientKey.h"
#include "service/ServiceLog.h"

namespace service {
namespace {

// A short answer written straight to a connection that is not handed to the HTTP layer.
void Refuse(ConnectionStream& stream, int status, const char* reason, const char* message) {
    const std::string body = nlohmann::json{{"error", message}}.dump();
    const std::string answer = fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: "
        "close\r\n{}\r\n{}",
        status, reason, body.size(), status == 503 ? "Retry-After: 1\r\n" : "", body);
    stream.write(answer.data(), answer.size());
    // Read what the client already sent before closing: unread bytes would turn the close into a
    // reset, and the client could lose this answer.
    ::shutdown(stream.socket(), SHUT_WR);
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(stream.socket(), sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
}

// Several ranges, overlapping or not, would make one small file a very large multipart answer;
// the whole file is a correct answer to any Range header, so that is what they get.
void AtMostOneRange(httplib::Request& req) {
    if (req.ranges.size() > 1)
        req.ranges.clear();
}

}  // namespace

GuardedServer::GuardedServer(const Limits& limits)
    : limits_(limits), uncapped_(limits.uncappedPeers), connections_(limits.connectionsPerClient) {}

void GuardedServer::WidenBacklog() {
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET)
        ::listen(sock, SOMAXCONN);  // listening again only resizes the queue
}

void GuardedServer::StopNow() {
    stop();
    connections_.CloseAll();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    Serve(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

void GuardedServer::Serve(int socket) {
    ConnectionStream stream(socket, limits_.timeouts);
    std::string ip;
    int port = 0;
    stream.get_remote_ip_and_port(ip, port);
    const std::string key = ClientKey::Of(ip);
    switch (connections_.Admit(socket, key, !uncapped_.Trusted(ip))) {
        case ConnectionTable::Admission::Stopping:
            return;
        case ConnectionTable::Admission::OverCap:
            ServiceLog::Warning("refused a connection from {}: it already holds {} connections", key,
                                limits_.connectionsPerClient);
            Refuse(stream, 503, "Service Unavailable", "too many connections");
            return;
        case ConnectionTable::Admission::Admitted:
            break;
    }
    struct Releaser {
        ConnectionTable& table;
        int socket;
        ~Releaser() { table.Release(socket); }
    } releaser{connections_, socket};
    for (std::size_t left = limits_.keepAliveMaxCount; left > 0; --left) {
        const auto wait = stream.AwaitRequest();
        if (wait == ConnectionStream::Wait::TooLarge) {
            Refuse(stream, 431, "Request Header Fields Too Large", "the request headers are too large");
            break;
        }
        if (wait == ConnectionStream::Wait::TimedOut && stream.HasPartialRequest()) {
            ServiceLog::Warning("dropped a request from {}: its headers did not arrive in time", key);
            Refuse(stream, 408, "Request Timeout", "the request headers did not arrive in time");
            break;
        }
        if (wait != ConnectionStream::Wait::Ready)
            break;
        bool closed = false;
        const bool last = left == 1 || connections_.Closing();
        if (!process_request(stream, last, closed, AtMostOneRange) || closed)
            break;
    }
}

}  // namespace service
