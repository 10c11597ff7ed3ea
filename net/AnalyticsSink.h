#pragma once
// AnalyticsSink: one analytics service's record on the desktop, a JSON-lines file in the data folder.
// Each event is one line written with one unbuffered append, so the frame never waits on a buffer
// and a crash loses at most the line being written. The first write error is logged once and the
// sink stops; analytics never fails a game action.

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <string>

class AnalyticsSink {
  public:
    AnalyticsSink() = default;
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    /// Opens (creating) the file for appending; safe to call from a worker thread. False, with one
    /// error line, when it cannot be opened.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return fd_.load() >= 0; }
    /// Appends one event as a line; nothing once the sink has stopped or before it is open.
    void Write(const nlohmann::ordered_json& event);
    const std::filesystem::path& file() const { return file_; }
    /// Closes the file; later writes go nowhere.
    void Stop();

  private:
    std::atomic<int> fd_{-1};
    std::filesystem::path file_;
};
