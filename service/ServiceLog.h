#pragma once
// ServiceLog: the web service's own leveled log. It prints to stderr unless a sink is set; an embedding
// program (the game) sets a sink to route the lines into its own log. Safe to call from any thread.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace service {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class ServiceLog {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Replaces the destination of every line; an empty sink restores stderr.
    static void SetSink(Sink sink);
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace service
