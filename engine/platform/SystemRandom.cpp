/*
 * Fills a buffer from getrandom and, when that call fails, starts over with the device file. Both
 * loops add up partial reads until the span is full, and a call interrupted by a signal is
 * repeated.
 */
#include "engine/platform/SystemRandom.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool FillFromDevice(std::span<std::uint8_t> out) {
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file stops the loop too, since a zero-byte read would otherwise repeat for ever.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return done == out.size();
}

}  // namespace

bool SystemRandom::Fill(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;  // ENOSYS on very old kernels
        done += static_cast<std::size_t>(n);
    }
    // The fallback rewrites the whole span, including bytes getrandom already delivered.
    if (done == out.size() || FillFromDevice(out))
        return true;
    Log::Error("The system random source is unavailable: {}", std::strerror(errno));
    return false;
}

}  // namespace engine
