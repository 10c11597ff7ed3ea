#pragma once
// ConnectionStream: one client connection as the HTTP server reads and writes it, with deadlines
// measured over the whole request rather than per read. A request's header block must arrive within
// the header deadline of its first byte, and its body within the body deadline after that, so a
// client trickling a byte a second cannot hold a worker for long.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace service {

class ConnectionStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;
    struct Timeouts {
        Clock::duration idle;    // waiting for a request's first byte
        Clock::duration header;  // first byte to the end of the header block
        Clock::duration body;    // end of the header block to the end of the body
        Clock::duration write;   // each wait for the client to take more of the answer
    };
    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;

    enum class Wait {
        Ready,     // a whole header block is buffered
        Closed,    // the client closed (or the socket was shut down) before a request began
        TimedOut,  // no request began in the idle time, or its headers did not finish in time
        TooLarge,  // the header block passed kMaxHeaderBytes
    };

    ConnectionStream(int socket, Timeouts timeouts);

    /// Buffers the next request's header block; the deadlines of that request start here.
    Wait AwaitRequest();
    /// True when the buffered request has begun, i.e. a partial request is pending.
    bool HasPartialRequest() const { return offset_ < buffer_.size(); }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    // Waits for `events` until `deadline`; true when the socket is ready.
    bool WaitFor(short events, Clock::time_point deadline) const;
    // Appends what the socket holds; 0 on close, -1 on error.
    ssize_t Fill();

    int socket_;
    Timeouts timeouts_;
    std::string buffer_;
    std::size_t offset_ = 0;  // bytes of buffer_ already handed out
    Clock::time_point readDeadline_;
};

}  // namespace service
