#pragma once
// Log: leveled messages to stderr, plus sinks that tests can attach to capture exact texts.

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Off = 5 };

struct LogRecord {
    LogLevel level;
    std::string message;
};

class Log {
  public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Trace(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Trace, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Debug, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Warning, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Error, f, std::forward<Args>(args)...);
    }

    /// Messages below this level are neither printed nor passed to sinks.
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    /// Parses "trace", "debug", "info", "warning", "error", "off"; false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& out);
    /// Turns the stderr output on or off (sinks still receive messages).
    static void SetConsoleEnabled(bool enabled);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

  private:
    template <typename... Args>
    static void Emit(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        if (level < GetLevel())
            return;
        fmt::memory_buffer text;  // inline storage: a line of ordinary length costs no allocation
        fmt::format_to(std::back_inserter(text), f, std::forward<Args>(args)...);
        Write(level, std::string_view(text.data(), text.size()));
    }
};

/// Captures every message (at every level) while alive; the console output is muted meanwhile.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records_; }
    std::vector<std::string> Messages(LogLevel level) const;
    /// True when some message at `level` equals `text` exactly.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of messages at `level`.
    int Count(LogLevel level) const;
    void Clear() { records_.clear(); }

  private:
    std::vector<LogRecord> records_;
    int sinkId_;
    LogLevel previousLevel_;
    bool previousConsole_;
};

}  // namespace engine
