/*
 * Appends events to a file through one atomic descriptor, where -1 means closed: Open publishes
 * it, Write uses it and Stop takes it away.
 */
#include "net/AnalyticsSink.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

AnalyticsSink::~AnalyticsSink() {
    Stop();
}

bool AnalyticsSink::Open(const std::filesystem::path& file) {
    file_ = file;
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("analytics: cannot open {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    // Stored after file_ is set, so a thread that sees the descriptor in Write also sees the path
    // its error line names.
    fd_.store(fd);
    return true;
}

void AnalyticsSink::Write(const nlohmann::ordered_json& event) {
    const int fd = fd_.load();
    if (fd < 0)
        return;
    // Labels may hold any text: the encoder escapes newlines, so a line is always one event.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const ssize_t written = ::write(fd, line.data(), line.size());
    // A partial write counts as a failure too, because the next event would be joined to the cut
    // line.
    if (written != static_cast<ssize_t>(line.size())) {
        engine::Log::Error("analytics: cannot write {}: {}; no more events go there this run", file_.string(),
                           written < 0 ? std::strerror(errno) : "short write");
        Stop();
    }
}

void AnalyticsSink::Stop() {
    // The exchange hands the descriptor to one caller only, so a Stop after a failed write and the
    // one in the destructor close it once.
    const int fd = fd_.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}
