/*
 * Sends each log line to the sink when one is set, else to stderr, with one mutex guarding both
 * the sink and the output.
 */
#include "service/ServiceLog.h"

#include <cstdio>
#include <mutex>

namespace service {
namespace {

struct LogState {
    std::mutex mutex;  // request handlers log from the server's worker threads
    ServiceLog::Sink sink;
};

// Built on first use, so logging works even during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void ServiceLog::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void ServiceLog::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        // Runs with the mutex held, so a sink must not log or call SetSink itself.
        s.sink(level, message);
        return;
    }
    std::fprintf(stderr, "[service %s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
}

}  // namespace service
