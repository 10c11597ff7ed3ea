/*
 * Reads and writes a connected socket with a time limit on each wait. AwaitRequest gathers bytes
 * until a whole header block is buffered and then sets readDeadline_, which read and is_readable
 * wait against. Fill is the one place that receives; buffer_ from offset_ on is what has arrived
 * but not been handed out. Bytes beyond the headers stay there for read, and any left over count
 * towards the next AwaitRequest.
 */
#include "service/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace service {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// An address of another family leaves ip empty and port as it was.
void Describe(const sockaddr_storage& addr, std::string& ip, int& port) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (addr.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        port = ntohs(v4.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        port = ntohs(v6.sin6_port);
    }
    ip = text.data();
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, Timeouts timeouts) : socket_(socket), timeouts_(timeouts) {}

// The time left is worked out anew on each pass, so neither a signal nor the 60-second cap on one
// poll stretches the deadline: 150 seconds are waited as 60, 60 and 30.
bool ConnectionStream::WaitFor(short events, Clock::time_point deadline) const {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{socket_, events, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready > 0)
            return true;  // readable, writable, or hung up: the next read or write tells which
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

ssize_t ConnectionStream::Fill() {
    std::array<char, 4096> chunk{};
    while (true) {
        const ssize_t n = ::recv(socket_, chunk.data(), chunk.size(), 0);
        if (n > 0) {
            // Drop what was handed out already so the buffer holds only the unread part.
            if (offset_ > 0) {
                // With 100 bytes held, 80 of them handed out, and 50 arriving, 20 are kept and
                // buffer_ ends at 70.
                buffer_.erase(0, offset_);
                offset_ = 0;
            }
            buffer_.append(chunk.data(), static_cast<std::size_t>(n));
        }
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

ConnectionStream::Wait ConnectionStream::AwaitRequest() {
    auto deadline = Clock::now() + timeouts_.idle;
    bool begun = HasPartialRequest();
    if (begun)
        deadline = Clock::now() + timeouts_.header;
    while (true) {
        // Made afresh on each pass because Fill may shift or reallocate buffer_, which would leave
        // an older view dangling.
        const std::string_view pending = std::string_view(buffer_).substr(offset_);
        if (pending.find(kHeaderEnd) != std::string_view::npos) {
            readDeadline_ = Clock::now() + timeouts_.body;
            return Wait::Ready;
        }
        if (pending.size() > kMaxHeaderBytes)
            return Wait::TooLarge;
        if (!WaitFor(POLLIN, deadline))
            return Wait::TimedOut;
        const ssize_t n = Fill();
        if (n <= 0)
            return Wait::Closed;
        // The first byte swaps the idle limit for the header limit, once. Renewing it on later
        // bytes would let a peer sending one byte at a time keep the wait going.
        if (!begun) {
            begun = true;
            deadline = Clock::now() + timeouts_.header;
        }
    }
}

bool ConnectionStream::is_readable() const {
    return HasPartialRequest() || WaitFor(POLLIN, readDeadline_);
}

bool ConnectionStream::is_writable() const {
    return WaitFor(POLLOUT, Clock::now() + timeouts_.write);
}

// May return fewer bytes than asked for: with 300 held and a size of 8192 it gives 300. Returns -1
// on timeout and 0 once the peer has closed.
ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (!HasPartialRequest()) {
        if (!WaitFor(POLLIN, readDeadline_))
            return -1;
        const ssize_t n = Fill();
        if (n <= 0)
            return n;
    }
    const std::size_t take = std::min(size, buffer_.size() - offset_);
    std::memcpy(ptr, buffer_.data() + offset_, take);
    offset_ += take;
    return static_cast<ssize_t>(take);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        if (!is_writable())
            return -1;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would by default end the process.
        const ssize_t n = ::send(socket_, ptr + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        Describe(addr, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        Describe(addr, ip, port);
}

}  // namespace service
