/*
 * Filters log messages by level, prints them and hands them to sinks, all from one process-wide
 * state behind a mutex. Write holds the lock throughout, so messages from several threads come out
 * one at a time, and a sink must not call Log itself, since the mutex is not recursive. LogCapture
 * is a client of the same state: it swaps the settings, collects records through a sink and puts
 * the settings back when it ends.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // workers may log too
    LogLevel level = LogLevel::Info;
    bool console = true;
    int nextSink = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so logging works even from the constructors of static objects elsewhere.
LogState& LogGlobals() {
    static LogState state;
    return state;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return "trace";
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    // Emit has already tested the level to avoid formatting; this test covers direct callers. With
    // the level at Off (5), even Error (4) is dropped.
    if (level < s.level || level == LogLevel::Off)
        return;
    if (s.console) {
        // Up to the first NUL, as a C string would print.
        const std::string_view text = message.substr(0, message.find('\0'));
        std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty())
        return;  // the record is made only for sinks: a printed line allocates nothing
    // Sinks get the whole message, including what follows a NUL.
    LogRecord record{level, std::string(message)};
    for (auto& [id, sink] : s.sinks)
        sink(record);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(LogGlobals().mutex);
    LogGlobals().level = level;
}

LogLevel Log::GetLevel() {
    std::lock_guard lock(LogGlobals().mutex);
    return LogGlobals().level;
}

// The match is exact and case-sensitive; `out` keeps its old value when nothing matches.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace},     {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warning", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (const auto& [name, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(LogGlobals().mutex);
    LogGlobals().console = enabled;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(LogGlobals().mutex);
    // Ids start at 1 and are not reused, so removing an old id again has no effect.
    int id = LogGlobals().nextSink++;
    LogGlobals().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(LogGlobals().mutex);
    auto& sinks = LogGlobals().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& p) { return p.first == id; }),
                sinks.end());
}

LogCapture::LogCapture() {
    previousLevel_ = Log::GetLevel();
    {
        // This lock must end before SetLevel and AddSink, which take the same mutex. Nested
        // captures must end in reverse order, as each restores what it found.
        std::lock_guard lock(LogGlobals().mutex);
        previousConsole_ = LogGlobals().console;
        LogGlobals().console = false;
    }
    Log::SetLevel(LogLevel::Trace);
    sinkId_ = Log::AddSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() {
    // The sink goes first: once RemoveSink has returned, no Write can still be adding to records_.
    Log::RemoveSink(sinkId_);
    Log::SetLevel(previousLevel_);
    Log::SetConsoleEnabled(previousConsole_);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& r : records_) {
        if (r.level == level)
            out.push_back(r.message);
    }
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.level == level && r.message == text; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [&](const LogRecord& r) { return r.level == level; }));
}

}  // namespace engine
